#pragma once

#include <string>

#include "engine/core/Json.hpp"

namespace facility {

// The Gate B surface above the "exit1" room, as template objects for the room shell generator: the elevator's
// head house with the arrival volume, the door behind the player, the approach volumes, the guard on his tower,
// the outer gate with the two squad figures beyond it, the three helicopters, the VYR-173 figure and its volume,
// the finale's sound sources and its white overlay. None carries a `LevelObject`, so the end-area tear-down,
// which keeps the room's own root tagged "exit1", keeps all of it.
namespace GateBAreaContent {

inline constexpr const char* Area = "GateB";
// The surface stands this high above the room's floor, clear of every room of the level.
inline constexpr float SurfaceHeight = 40.0F;

Json Objects(const std::string& room);

} // namespace GateBAreaContent

} // namespace facility
