#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench/BuiltInContent.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {
namespace {

constexpr double FrameSeconds = 0.02;

// The doors of a whole level from the built-in templates, on the rooms of one seed built beforehand: a door on
// every door point, the one-in-ten openings, the removal of the walkable aids and the duplicate check, one step
// per frame as in a new game. The doors of one round are cleared away before the next.
void LevelDoors(benchmark::State& state)
{
    auto owned = std::make_unique<ManualClock>();
    ManualClock& clock = *owned;
    Engine engine(std::move(owned));
    if (!bench::LoadBuiltInContent(engine)) {
        state.SkipWithError("the built-in content did not load; run from the source folder");
        return;
    }
    const Handle<MapGenerator> generator = SetUpGeneratedLevel(engine.scenes(), 42);
    generator->StartCoroutine(generator->CreateMap());
    while (generator && !generator->roomsStand()) {
        clock.Advance(FrameSeconds);
        engine.RunFrame();
    }
    const std::size_t levelRoots = engine.scenes().activeScene().GetRootGameObjects().size();

    std::size_t doors = 0;
    for (auto _ : state) {
        const Handle<DoorSpawner> spawner = SetUpLevelDoors(engine.scenes());
        spawner->SpawnDoors();
        while (spawner->running()) {
            clock.Advance(FrameSeconds);
            engine.RunFrame();
        }
        state.PauseTiming();
        for (const Handle<DoorScript>& door : spawner->doors) {
            doors += door ? 1 : 0;
        }
        // The doors and the spawner stand at the top of the scene, after the level's own objects.
        const std::vector<GameObject*> roots = engine.scenes().activeScene().GetRootGameObjects();
        for (std::size_t i = levelRoots; i < roots.size(); ++i) {
            engine.scenes().Destroy(*roots[i]);
        }
        clock.Advance(FrameSeconds);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["doors"] = benchmark::Counter(static_cast<double>(doors), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelDoors)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
