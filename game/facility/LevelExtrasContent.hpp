#pragma once

#include <string>

#include "engine/core/Json.hpp"

namespace facility {

// The parts of room templates that the tunnel maze, the zone borders and the forest's entrance add, as template
// objects for the room shell generator.
namespace LevelExtrasContent {

// The tile templates of the maze, by kind, and its two elevators.
inline constexpr const char* TunnelTiles[] = {"mt_deadend", "mt_straight", "mt_corner",  "mt_threeway",
                                              "mt_fourway", "mt_elevator", "mt_entrance"};
inline constexpr const char* TunnelElevators[] = {"mt_lift1", "mt_lift2"};

// A border volume across the half of a checkpoint that faces the next zone down the grid (toward -z, the
// checkpoints being never turned).
Json ZoneBorderVolume(int zone);
// The zone ambience of a checkpoint of the room template `room` and the zone number of the room, with the sources
// of the ambience's loop and of its sting; the ambience stays silent until its scene or an animation sets a zone.
Json ZoneAmbience(const std::string& room, int zone);
// The object of "room2tunnel" whose generator builds the maze below the room.
Json TunnelGenerator();

// The wooden door of "room860" that leads into the forest (`key` 1): it stands against the room's east wall,
// facing in, with the button whose volume covers the floor before it. `roomName` starts the path its button
// names. The level clearing spares the door object of this name.
inline constexpr const char* ForestEntranceName = "vyr860door";
Json ForestEntranceDoor(const char* roomName);
// Where the forest's two exits put the player back: on the floor on either side of the entrance door, out of
// its button's reach.
inline constexpr const char* ForestExits[] = {"VYR860Exit1", "VYR860Exit2"};
inline constexpr float ForestExitX = 8.0F;
inline constexpr float ForestExitZ[] = {-3.0F, 3.0F};

} // namespace LevelExtrasContent

} // namespace facility
