/*
 * Plans a room's decals as plain data and puts a chosen sprite on a decal object. All chance comes
 * from the DrawSource, so the same area, names and draws give the same plan, and reordering the
 * draws would change it.
 */
#include "game/facility/RoomDecals.hpp"

#include <string_view>

#include "engine/scene/GameObject.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "game/content/PackPicture.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {

namespace {

float DrawScale(std::string_view spriteName, DrawSource& draws)
{
    const bool stain =
        spriteName.find("decal1") != std::string_view::npos || spriteName.find("decal2") != std::string_view::npos;
    return stain ? draws.Range(0.6F, 1.0F) : 0.3F;
}

// The upper bound of a whole-number draw is left out: a half extent of 4 gives offsets from -4 to
// 3. The scale comes last and takes a draw only for a stain.
RoomDecal DrawDecal(std::size_t sprite, int halfX, int halfZ, std::span<const std::string> spriteNames,
                    DrawSource& draws)
{
    RoomDecal decal;
    decal.sprite = sprite;
    decal.dx = draws.Range(-halfX, halfX);
    decal.dz = draws.Range(-halfZ, halfZ);
    decal.scale = DrawScale(spriteNames[sprite], draws);
    return decal;
}

} // namespace

std::vector<RoomDecal> PlanRoomDecals(const DecalArea& area, std::span<const std::string> spriteNames,
                                      DrawSource& draws)
{
    if (spriteNames.empty()) {
        return {};
    }
    const int count = static_cast<int>(spriteNames.size());
    // Draws 1 or 2; a 2 means two decals, which may share a sprite.
    if (draws.Range(1, 3) == 2) {
        const auto first = static_cast<std::size_t>(draws.Range(0, count));
        const auto second = static_cast<std::size_t>(draws.Range(0, count));
        // Both decals keep the unturned extents, whatever the room's turn.
        RoomDecal a = DrawDecal(first, area.maxSpawnX, area.maxSpawnZ, spriteNames, draws);
        RoomDecal b = DrawDecal(second, area.maxSpawnX, area.maxSpawnZ, spriteNames, draws);
        return {a, b};
    }
    const auto sprite = static_cast<std::size_t>(draws.Range(0, count));
    // With maxSpawnX 2 and maxSpawnZ 6, a ROOM2 at 90 draws dx from -6 to 5 and dz from -2 to 1.
    const bool across = area.Shape == ROOM2 && (area.angle == 90 || area.angle == 270);
    if (across) {
        return {DrawDecal(sprite, area.maxSpawnZ, area.maxSpawnX, spriteNames, draws)};
    }
    return {DrawDecal(sprite, area.maxSpawnX, area.maxSpawnZ, spriteNames, draws)};
}

void ShowDecalSprite(GameObject& decal, const std::string& sprite, bool includeInactive)
{
    if (auto* renderer = decal.GetComponentInChildren<SpriteRenderer>(includeInactive)) {
        // Content-pack play shows the pack's picture of the same name.
        ShowPackPicture(*renderer, sprite, sprite);
    }
}

} // namespace facility
