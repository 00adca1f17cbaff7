#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"

namespace facility {

// The machinery that room templates hold of their own, as template objects for the room shell generator: code
// doors, the gate containment doors with their exit buttons, the control room's lever and the start room's
// breach alarm. Doors are built like the door templates of their kind, without the network marker, since a
// room's doors travel with their room.
namespace RoomMachineryContent {

// A standard door with keypad faces standing before the room's east wall, its buttons inside the room's
// footprint; `keyCode` is "AccessCode", "MTCode" or the code itself.
Json CodeDoor(const std::string& room, const char* keyCode);
// The containment door across the far half of a gate area, its object named `doorName` ("GateAContDoor",
// "GateBContDoor"), whose two card readers, at hand height beside the leaf, stay unpowered until the exit-button
// rule or the control lever powers them.
Json GateContainmentDoor(const char* doorName);
// The remote-door-control lever on the west wall, down at `minRotation` since remote door control starts on,
// and the volume in front of it from which it can be pulled.
std::vector<Json> ControlLever();
// A standard door of a room's own, its object named `name` below the room object `parentPath` (a template path,
// "room2sl"), at `position` turned `yaw` degrees about y, with a button on each side pointing at it; without
// `buttons` it is worked only by its room (a lever, an event).
Json RoomDoor(const std::string& parentPath, const std::string& name, const Vector3& position, double yaw,
              bool buttons = true);
// A wall lever like the control room's, its object named `name`, on the wall at `position` facing into the room
// along `yaw`, with the fields of its `Lever` (its angles, the room event it tells) and the volume in front of it
// from which it can be pulled.
std::vector<Json> WallLever(const std::string& name, const Vector3& position, double yaw,
                            std::vector<std::pair<std::string, Json>> leverFields);
// The breach alarm before the start room's doorway, with its voice and loop sources and the volume that silences
// the loop as the player walks out.
Json BreachAlarm(const std::string& room);

} // namespace RoomMachineryContent

} // namespace facility
