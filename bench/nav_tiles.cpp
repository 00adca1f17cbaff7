#include <benchmark/benchmark.h>

#include "bench/FacilityLevel.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"

namespace facility::bench {
namespace {

// The navigation mesh of a facility-sized level, built on one worker and on one per core.
void BM_NavBuild(benchmark::State& state)
{
    NavGeometry geometry;
    for (const LevelBox& box : FacilityBoxes()) {
        geometry.AddBox(box.center, box.size);
    }
    NavBuildSettings settings;
    settings.workerThreads = static_cast<int>(state.range(0));
    int tiles = 0;
    for (auto _ : state) {
        auto nav = CreateRecastNavigationWorld();
        if (!nav->StartBuild(geometry, settings) || !nav->WaitForBuild()) {
            state.SkipWithError("navigation build failed");
            return;
        }
        tiles = nav->PollBuild().tilesTotal;
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace facility::bench

BENCHMARK_MAIN();
