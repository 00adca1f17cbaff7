#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "bench/BuiltInContent.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/MapGenerator.hpp"

namespace facility {
namespace {

// A whole level's instancing from the built-in room templates: the layout, seventeen rows of rooms, the boxes,
// the overlap repair and the report. The build's own waits of 1 s pass in one frame each.
void LevelBuild(benchmark::State& state)
{
    auto owned = std::make_unique<ManualClock>();
    ManualClock& clock = *owned;
    Engine engine(std::move(owned));
    if (!bench::LoadBuiltInContent(engine)) {
        state.SkipWithError("the built-in content did not load; run from the source folder");
        return;
    }
    int seed = 0;
    std::size_t rooms = 0;
    for (auto _ : state) {
        const Handle<MapGenerator> generator = SetUpGeneratedLevel(engine.scenes(), seed++);
        generator->StartCoroutine(generator->CreateMap());
        for (int row = 0; row < 17; ++row) {
            clock.Advance(0.02);
            engine.RunFrame();
        }
        while (generator && !generator->roomsStand()) {
            clock.Advance(1.0);
            engine.RunFrame();
        }
        rooms += generator->spawnedRooms.size();
        state.PauseTiming();
        for (GameObject* root : engine.scenes().activeScene().GetRootGameObjects()) {
            engine.scenes().Destroy(*root);
        }
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rooms"] = benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
