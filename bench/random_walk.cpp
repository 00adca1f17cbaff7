// The random-walk zone layout: one 40-cell walk on the default 1000 by 1000 world, and the three zones of the
// fixture scene "RandomWalkLayout", each from the start of its generators until every cell has placed its room.
// The 2 s wait before the layout is turned is not part of the work.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BuiltInContent.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/facility/LevelGeneration.hpp"
#include "game/facility/MapSpriteSelector.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {
namespace {

constexpr double FrameSeconds = 0.02;

struct Run {
    Run()
    {
        auto owned = std::make_unique<ManualClock>();
        clock = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
    }
    void Frame()
    {
        clock->Advance(FrameSeconds);
        engine->RunFrame();
    }

    ManualClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
};

void BM_RandomWalkOf40CellsOnTheDefaultWorld(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        SceneManager& scenes = run.engine->scenes();
        GameObject& hub = scenes.CreateObject("Hub");
        hub.SetTag("Rooms");
        hub.AddComponent<RoomTemplates>().GeneratorSeed = 42;
        scenes.CreateTemplate("Cell").AddComponent<MapSpriteSelector>().SetEnabled(false);
        auto& generator = scenes.CreateObject("Generator").AddComponent<LevelGeneration>();
        generator.roomWhiteObj = {"Cell"};
        generator.zone = 1;
        state.ResumeTiming();
        run.Frame();
        run.Frame();
        benchmark::DoNotOptimize(generator.rooms.size());
    }
}
BENCHMARK(BM_RandomWalkOf40CellsOnTheDefaultWorld)->Unit(benchmark::kMicrosecond);

void BM_FixtureSceneThreeZones(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        if (!bench::LoadBuiltInContent(*run.engine)) {
            state.SkipWithError("the built-in content did not load");
            return;
        }
        run.engine->scenes().LoadScene("RandomWalkLayout");
        run.Frame();
        state.ResumeTiming();
        run.Frame();
        run.Frame();
        benchmark::DoNotOptimize(run.engine->scenes().FindObjectsOfType<MapSpriteSelector>().size());
    }
}
BENCHMARK(BM_FixtureSceneThreeZones)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
