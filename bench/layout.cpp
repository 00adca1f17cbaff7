#include <benchmark/benchmark.h>

#include "engine/core/Pcg32.hpp"
#include "game/facility/LayoutGenerator.hpp"

namespace facility {
namespace {

// Whole layouts from their seeds: walk, counting, forcing and the forced room names.
void LayoutsPerSecond(benchmark::State& state)
{
    Pcg32 generator;
    int seed = 0;
    for (auto _ : state) {
        FacilityLayout layout = LayoutGenerator::Generate(seed++, generator);
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LayoutsPerSecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
