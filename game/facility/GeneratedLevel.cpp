/*
 * Sets up the objects a generated level needs and reads the finished rooms back as plain records.
 * The set-up functions create and configure components but do not start the generation themselves.
 * Once the generator has filled its list of spawned rooms, PlacedRooms copies them out and
 * PlacedRoomsJson turns the copies into JSON, so the latter needs no scene.
 */
#include "game/facility/GeneratedLevel.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomShells.hpp"
#include "game/facility/Rooms.hpp"

namespace facility {

Handle<MapGenerator> SetUpGeneratedLevel(SceneManager& scenes, int seed)
{
    auto& registry = scenes.CreateObject("ResourcesManager").AddComponent<ResourcesManager>();
    for (const GameObject* root : scenes.templates().GetRootGameObjects()) {
        // Only template roots with a Rooms component and a room name count as rooms; other
        // templates, such as doors or details, stay out. The entry holds the object's name, not
        // the room name.
        if (const auto* rooms = root->GetComponent<Rooms>(); rooms != nullptr && !rooms->roomName.empty()) {
            registry.Objects.push_back({root->name()});
        }
    }
    GameObject& map = scenes.CreateObject("Map");
    // The generator is a child of the map object.
    auto& generator = scenes.CreateObject("Generator", &map.transform()).AddComponent<MapGenerator>();
    generator.randomSeed = seed;
    generator.roomTemplate = {RoomPlaceholderTemplate};
    return generator;
}

Handle<DoorSpawner> SetUpLevelDoors(SceneManager& scenes)
{
    auto& spawner = scenes.CreateObject("DoorSpawner").AddComponent<DoorSpawner>();
    // Doors are referred to by template name, so templates with these names have to be available
    // to the spawner.
    spawner.Door1 = {"Door1"};
    spawner.Door2 = {"Door2"};
    return spawner;
}

std::vector<PlacedRoom> PlacedRooms(const MapGenerator& generator)
{
    std::vector<PlacedRoom> placed;
    for (const Handle<Rooms>& handle : generator.spawnedRooms) {
        // Handles whose room no longer exists are skipped, so the result can be shorter than the
        // generator's list.
        if (const Rooms* room = handle.Get()) {
            // The room's z becomes the record's y, and the zone is derived from that same row.
            placed.push_back({room->roomName, room->x, room->z, InstancingZone(room->z), room->angle, room->Shape});
        }
    }
    return placed;
}

Json PlacedRoomsJson(const std::vector<PlacedRoom>& rooms)
{
    std::vector<Json> items;
    for (const PlacedRoom& room : rooms) {
        // Keeps the order of the records; an empty list gives an empty array.
        items.push_back(Json::FromObject({{"name", Json::FromString(room.name)},
                                          {"x", Json::FromInt(room.x)},
                                          {"y", Json::FromInt(room.y)},
                                          {"zone", Json::FromInt(room.zone)},
                                          {"angle", Json::FromInt(room.angle)},
                                          {"shape", Json::FromInt(room.shape)}}));
    }
    return Json::FromArray(items);
}

} // namespace facility
