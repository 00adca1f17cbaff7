#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/DrawSource.hpp"

namespace facility {

class GameObject;

// Where a room lays its floor decals: half extents along x and z at its turn.
struct DecalArea {
    int Shape = 0;
    int angle = 0;
    int maxSpawnX = 0;
    int maxSpawnZ = 0;
};

// One decal: which sprite, its offset from the room's centre and its uniform scale.
struct RoomDecal {
    std::size_t sprite = 0;
    int dx = 0;
    int dz = 0;
    float scale = 0.3F;
};

// One or two decals for a room, drawn in a fixed order: their number, the sprites, then per decal its x and z
// offsets and, for the large stains ("decal1", "decal2" anywhere in the name), a scale. A single decal in a
// straight turned across swaps the two half extents. No sprites, no decals.
std::vector<RoomDecal> PlanRoomDecals(const DecalArea& area, std::span<const std::string> spriteNames,
                                      DrawSource& draws);

// The first sprite renderer in the decal copy or below it shows the sprite, or while a content pack runs the
// pack's picture of that name; with `includeInactive` a switched-off renderer counts too.
void ShowDecalSprite(GameObject& decal, const std::string& sprite, bool includeInactive);

} // namespace facility
