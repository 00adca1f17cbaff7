#pragma once

#include <string>

#include "engine/core/Json.hpp"

namespace facility {

// The parts of room templates that the tunnel maze and the zone borders add, as template objects for the room
// shell generator.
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

} // namespace LevelExtrasContent

} // namespace facility
