/*
 * Finds the map's rooms and the player on first request and answers later calls from what it kept.
 * The outer optional records that a search has run, apart from whether it found anything, so a
 * failed search is not repeated.
 */
#include "game/facility/RoomCullingMap.hpp"

#include <string_view>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";

} // namespace

GameObject* RoomCullingMap::RoomAt(int x, int z)
{
    if (!rooms) {
        FindRooms();
    }
    const auto found = rooms->find(Cell{x, z});
    return found != rooms->end() ? found->second.Get() : nullptr;
}

GameObject* RoomCullingMap::Player()
{
    if (!player) {
        player = Handle<GameObject>(world.FindWithTag(PlayerTag));
    }
    return player->Get();
}

void RoomCullingMap::FindRooms()
{
    // Set before the search, so that without a generator an empty map remains and RoomAt can still
    // read it.
    rooms.emplace();
    const MapGenerator* generator = world.FindObjectOfType<MapGenerator>(true);
    if (generator == nullptr) {
        return;
    }
    // The rooms are searched below the generator's parent, or below the generator itself if it has
    // none.
    const Transform* mapRoot = generator->transform().parent();
    const GameObject& root = mapRoot != nullptr ? mapRoot->gameObject() : generator->gameObject();
    for (Rooms* room : root.GetComponentsInChildren<Rooms>(true)) {
        const Vector3 at = room->transform().position();
        room->x = RoomSHOpt::CullingCell(at.x);
        room->z = RoomSHOpt::CullingCell(at.z);
        (*rooms)[Cell{room->x, room->z}] = Handle<GameObject>(&room->gameObject());
    }
}

} // namespace facility
