#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.hpp"

namespace facility {

// The elevators that room templates hold of their own, as template objects for the room shell generator: the
// cabins with their doors and call buttons, the anchors the riders are carried between and the elevator between
// them. A door's button outside the cabin names the floor it stands at, the one inside names none, so it always
// sends the cabin away.
namespace ElevatorContent {

// The Gate B elevator of "exit1": a cabin against the room's east wall and one in the head house of the Gate B
// surface, `surfaceHeight` above the floor, where the arrival volume takes the rider in.
Json GateB(const std::string& room, float surfaceHeight);

// The two lifts of "room2tunnel" down to the maintenance tunnels, "TunnelElevator1" and "TunnelElevator2": cabins
// against the room's east wall whose lower floors, the lifts "ElevatorDownFloor1" and "ElevatorDownFloor2" of the
// maze's elevator tiles, are looked up once the tunnels stand.
std::vector<Json> Tunnel(const std::string& room);

} // namespace ElevatorContent

} // namespace facility
