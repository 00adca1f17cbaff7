#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/core/Handle.hpp"

namespace facility {

class GameObject;
class SceneManager;

// What the room volumes read when they learn their rooms, found once for all of them: the placed rooms of the map
// by culling cell and the player's body. Each is looked up the first time a volume asks for it, so a set-up in
// which no volume needs it does not touch the rooms.
class RoomCullingMap {
public:
    explicit RoomCullingMap(const SceneManager& scenes) : world(scenes) {}

    // The room in culling cell (x, z): the last of the map's rooms there in hierarchy order, since where a room's
    // copy sits below its placeholder both carry a room component and the copy comes later. Null when the cell
    // has none or the scene has no map generator. The first call writes every room's culling cell.
    [[nodiscard]] GameObject* RoomAt(int x, int z);
    // The active object tagged "Player", if any.
    [[nodiscard]] GameObject* Player();

private:
    using Cell = std::pair<int, int>;

    void FindRooms();

    const SceneManager& world;
    std::optional<std::map<Cell, Handle<GameObject>>> rooms;
    std::optional<Handle<GameObject>> player;
};

} // namespace facility
