#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"
#include "game/facility/RoomShells.hpp"

namespace facility {

// The material asset of a shell piece ("MeshFloor", "MeshCeiling" or a wall) in the room's first zone: light
// containment has pale tiles and painted concrete, heavy containment dark concrete and steel plates, the entrance
// zone carpet and panelled walls.
std::string ZoneSurface(int zone, std::string_view piece);

// What a room carries beyond its bare shell, as child objects of its template: "Fixtures" (ceiling lamps that
// light the room, vents, pipes or cable trays by zone, warning stripes at heavy containment doorways), "Signs"
// (the room's sign on the wall to the right of each doorway, seen from inside) and "Props" (the furniture that
// tells its room type apart). Props stand in the room's corners, clear of the middle cross that joins its
// doorways, so they never block a doorway or the way between two.
std::vector<Json> RoomDressing(const RoomShellSpec& spec);

// The texture of a room's sign, painted from data/signs.txt.
std::string SignTexture(std::string_view roomName);

// How far from the room's middle lines props keep, on either side.
inline constexpr float PropClearance = 4.0F;

} // namespace facility
