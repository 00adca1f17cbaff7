#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BuiltInContent.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {
namespace {

constexpr double FrameSeconds = 0.02;

// What the builds placed and the seconds each of their stages took, summed over the rounds.
struct BuildTotals {
    std::size_t rooms = 0;
    std::size_t doors = 0;
    double roomSeconds = 0.0;
    double navigationSeconds = 0.0;
    double spawnSeconds = 0.0;
    double doorSeconds = 0.0;
};

// A whole level from its seed on the built-in content, as a new game builds it but without the loading screen's
// waits between the steps: one grid row of rooms a frame, the boxes, the overlap repair and the forest; the
// navigation mesh of the whole scene; the player and the first entities at their markers; the doors, one step a
// frame. The engine runs every module headless, so each frame costs what it costs in the game.
class LevelBuilder {
public:
    explicit LevelBuilder(const std::filesystem::path& source)
    {
        auto owned = std::make_unique<ManualClock>();
        clock = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
        modules = std::make_unique<EngineModules>(*engine, EngineModuleSettings{.headless = true,
                                                                                .contentFolder = source / "data",
                                                                                .networkTransport = false,
                                                                                .dataFolder = platformFolder});
    }
    ~LevelBuilder()
    {
        engine->scenes().DestroyAllObjects();
        modules.reset();
        engine.reset();
        std::filesystem::remove_all(platformFolder);
    }
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    [[nodiscard]] Engine& game() { return *engine; }

    // One build; false when the rooms did not stand, the navigation mesh failed, the player was not spawned or
    // no door was placed.
    bool Build(int seed, BuildTotals& totals)
    {
        Stopwatch watch;
        const Handle<MapGenerator> generator = BuildRooms(seed);
        totals.roomSeconds += watch.Lap();
        if (!generator || !generator->roomsStand() || !BuildNavigation()) {
            return false;
        }
        totals.rooms += generator->spawnedRooms.size();
        totals.navigationSeconds += watch.Lap();
        if (!Spawn()) {
            return false;
        }
        totals.spawnSeconds += watch.Lap();
        const std::size_t doors = PlaceDoors();
        totals.doorSeconds += watch.Lap();
        totals.doors += doors;
        return doors > 0;
    }

    // Everything the build left, gone before the next one.
    void Clear()
    {
        for (GameObject* root : engine->scenes().activeScene().GetRootGameObjects()) {
            engine->scenes().Destroy(*root);
        }
        Frame();
    }

private:
    class Stopwatch {
    public:
        double Lap()
        {
            const auto now = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            return seconds;
        }

    private:
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    };

    void Frame()
    {
        clock->Advance(FrameSeconds);
        engine->RunFrame();
    }

    // The rows, then the repair and the forest at once instead of a second after each other.
    Handle<MapGenerator> BuildRooms(int seed)
    {
        const Handle<MapGenerator> generator = SetUpGeneratedLevel(engine->scenes(), seed);
        generator->StartCoroutine(generator->CreateMap());
        while (generator && generator->row() > 0) {
            Frame();
        }
        if (generator) {
            generator->CancelInvoke("waitNew");
            generator->waitNew();
            generator->CancelInvoke("waitNew3");
            generator->waitNew3();
        }
        return generator;
    }

    bool BuildNavigation()
    {
        auto& surface = engine->scenes().CreateObject("NavMeshParent").AddComponent<NavMeshSurface>();
        surface.collectObjects = NavMeshSurface::WholeScene;
        return surface.BuildNavMesh().ok() && surface.hasData();
    }

    // The player's body stands at its marker afterwards.
    bool Spawn()
    {
        if (auto* registry = engine->scenes().FindObjectOfType<ResourcesManager>()) {
            for (const char* name : {"FPSController", "173", "106", "066"}) {
                registry->Objects.push_back({name});
            }
        }
        auto& spawner = engine->scenes().CreateObject("VYR173Spawner").AddComponent<VYR173Spawner>();
        spawner.MTFs = {"MTFs"};
        return spawner.PlayerCheck().ok() && engine->scenes().FindWithTag("Player") != nullptr;
    }

    std::size_t PlaceDoors()
    {
        const Handle<DoorSpawner> spawner = SetUpLevelDoors(engine->scenes());
        spawner->SpawnDoors();
        while (spawner && spawner->running()) {
            Frame();
        }
        std::size_t doors = 0;
        if (spawner) {
            for (const Handle<DoorScript>& door : spawner->doors) {
                doors += door ? 1 : 0;
            }
        }
        return doors;
    }

    std::filesystem::path platformFolder = std::filesystem::temp_directory_path() / "facility-bench-level-build";
    ManualClock* clock = nullptr; // owned by the engine
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineModules> modules;
};

void LevelBuild(benchmark::State& state)
{
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    LevelBuilder builder(source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path());
    if (!bench::LoadBuiltInContent(builder.game())) {
        state.SkipWithError("the built-in content did not load; run from the source folder");
        return;
    }
    int seed = 0;
    BuildTotals totals;
    for (auto _ : state) {
        const bool built = builder.Build(seed++, totals);
        state.PauseTiming();
        if (!built) {
            state.SkipWithError("the level did not stand, has no navigation mesh, no player or no doors");
            break;
        }
        builder.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["rooms"] = average(static_cast<double>(totals.rooms));
    state.counters["doors"] = average(static_cast<double>(totals.doors));
    state.counters["rooms_s"] = average(totals.roomSeconds);
    state.counters["navigation_s"] = average(totals.navigationSeconds);
    state.counters["spawns_s"] = average(totals.spawnSeconds);
    state.counters["doors_s"] = average(totals.doorSeconds);
}
BENCHMARK(LevelBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace facility

BENCHMARK_MAIN();
