#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Json.hpp"

namespace facility {

class DoorSpawner;
class MapGenerator;
class SceneManager;

// One room of a generated level as it stands after the overlap repair.
struct PlacedRoom {
    std::string name;
    int x = 0;
    int y = 0;
    // The zone of its grid row (1 to 3), as the instancing wrote it into the room's placeholder.
    int zone = 0;
    int angle = 0;
    int shape = 0;

    friend bool operator==(const PlacedRoom&, const PlacedRoom&) = default;
};

// The objects a seeded level build needs in the loaded scene, for tools, tests and benchmarks that build a
// level without the game scene: a template registry listing every room template in template order, and a map
// root holding the generator with the room placeholder; no loading screen and no hub. Start the build with
// `StartCoroutine(CreateMap())` on the generator and run frames until `roomsStand()`.
Handle<MapGenerator> SetUpGeneratedLevel(SceneManager& scenes, int seed);

// A door spawner for that level, on an object of its own, placing the built-in doors "Door1" and "Door2"; no
// loading screen hears of it. Call `SpawnDoors()` on it once the rooms stand and run frames until it is no
// longer `running()`: the twins the duplicate check removed are gone by then.
Handle<DoorSpawner> SetUpLevelDoors(SceneManager& scenes);

// The placed rooms in placing order: grid x and y, zone, the turn the instancing gave and the shape.
std::vector<PlacedRoom> PlacedRooms(const MapGenerator& generator);
Json PlacedRoomsJson(const std::vector<PlacedRoom>& rooms);

} // namespace facility
