#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "apps/common/GameApp.hpp"
#include "bench/HeadlessNewGame.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {
namespace {

// Frames a new game may take to reach its loading screen's dispatch, and then to build the level.
constexpr int StartFrames = 2000;
constexpr int BuildFrames = 4000;

// The seconds the stages of the builds took, summed over the rounds.
struct BuildTotals {
    double roomSeconds = 0.0;
    double navigationSeconds = 0.0; // the navigation mesh, then the player and the first entities
    double doorSeconds = 0.0;
    double tiles = 0.0;
    double frames = 0.0;
    double mainThreadSeconds = 0.0; // the processor time of the thread that runs the frames
};

// The processor time the calling thread has used: the build's own work, without its waits for the navigation
// workers or for a core.
double MainThreadSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// A new game's level build (see HeadlessNewGame). The loading screen's waits between the steps are skipped (each
// delayed step runs as soon as it is asked for), so what is timed is the work: the rows of rooms, the overlap
// repair, the forest, the navigation mesh, the spawns and the doors, with every frame the build takes in between.
class NewGame {
public:
    // Runs the start-up until the loading screen is about to start the generator; the reason when it does not.
    std::string ReachDispatch()
    {
        if (app == nullptr) {
            return newGame.failure();
        }
        for (int frame = 0; frame < StartFrames; ++frame) {
            if (VYRLoading* screen = Loading(); screen != nullptr && screen->IsInvoking("newgame")) {
                return {};
            }
            app->Step();
        }
        return "the loading screen never dispatched the new game";
    }

    // Builds the level; the seconds it took, or none when it did not stand within the frames allowed.
    std::optional<double> Build(BuildTotals& totals)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const double mainThreadStart = MainThreadSeconds();
        Clock::time_point last = start;
        const auto lap = [&last](double& stage) {
            const Clock::time_point now = Clock::now();
            stage += std::chrono::duration<double>(now - last).count();
            last = now;
        };
        // Found once: a search of the whole scene each frame would be timed with the build.
        const Handle<VYRLoading> loading = Loading();
        generator = app->engine().scenes().FindObjectOfType<MapGenerator>();
        for (int frame = 0; frame < BuildFrames; ++frame) {
            VYRLoading* screen = loading.Get();
            if (screen == nullptr) {
                return std::nullopt;
            }
            // Each piece of work counts toward the stage the level was in when it began.
            const auto stage = [&totals, screen]() -> double& {
                return !screen->RoomsSpawned           ? totals.roomSeconds
                       : !screen->PlayerAndNpcsSpawned ? totals.navigationSeconds
                                                       : totals.doorSeconds;
            };
            RunDueSteps(*screen, [&](const auto& step) {
                double& counted = stage();
                step();
                lap(counted);
            });
            if (screen->WaitForPlayer) {
                totals.tiles += static_cast<double>(NavigationTiles());
                totals.mainThreadSeconds += MainThreadSeconds() - mainThreadStart;
                return std::chrono::duration<double>(last - start).count();
            }
            double& counted = stage();
            app->Step();
            totals.frames += 1.0;
            lap(counted);
        }
        return std::nullopt;
    }

    [[nodiscard]] const NavMeshSurface* Surface()
    {
        GameObject* parent = app->engine().scenes().Find("NavMeshParent");
        return parent != nullptr ? parent->GetComponent<NavMeshSurface>() : nullptr;
    }

private:
    [[nodiscard]] VYRLoading* Loading() { return app->engine().scenes().FindObjectOfType<VYRLoading>(true); }

    // The loading screen's and the generator's delayed steps, each run through `run` now instead of after its
    // wait.
    template <typename Run>
    void RunDueSteps(VYRLoading& screen, Run&& run)
    {
        if (screen.IsInvoking("newgame")) {
            screen.CancelInvoke("newgame");
            run([&screen] { screen.newgame(); });
        }
        if (MapGenerator* repair = generator.Get()) {
            if (repair->IsInvoking("waitNew")) {
                repair->CancelInvoke("waitNew");
                run([repair] { repair->waitNew(); });
            }
            if (repair->IsInvoking("waitNew3")) {
                repair->CancelInvoke("waitNew3");
                run([repair] { repair->waitNew3(); });
            }
        }
        if (screen.IsInvoking("newNext")) {
            screen.CancelInvoke("newNext");
            run([&screen] { screen.newNext(); });
        }
    }

    [[nodiscard]] int NavigationTiles()
    {
        const auto* physics = app->engine().scenes().services().Find<PhysicsModule>();
        return physics != nullptr ? physics->navigationWorld().PollBuild().tilesTotal : 0;
    }

    bench::HeadlessNewGame newGame{"facility-level-build", false};
    GameApp* app = newGame.game();
    Handle<MapGenerator> generator;
};

// The level a new game on seed "abc" builds, from the generator's start to the doors, each round a new game.
void LevelBuild(benchmark::State& state)
{
    BuildTotals totals;
    for (auto _ : state) {
        NewGame game;
        if (const std::string failed = game.ReachDispatch(); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        const std::optional<double> seconds = game.Build(totals);
        if (!seconds) {
            state.SkipWithError("the level of seed \"abc\" did not stand");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["rooms_s"] = average(totals.roomSeconds);
    state.counters["navigation_and_spawns_s"] = average(totals.navigationSeconds);
    state.counters["doors_s"] = average(totals.doorSeconds);
    state.counters["tiles"] = average(totals.tiles);
    state.counters["frames"] = average(totals.frames);
    state.counters["main_thread_cpu_s"] = average(totals.mainThreadSeconds);
}
BENCHMARK(LevelBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The navigation mesh of that level alone, from the same geometry with the same parameters, on as many workers
// as the argument says: how the build scales with the cores it is given.
void LevelNavigation(benchmark::State& state)
{
    NewGame game;
    BuildTotals totals;
    if (const std::string failed = game.ReachDispatch(); !failed.empty() || !game.Build(totals).has_value()) {
        state.SkipWithError("the level of seed \"abc\" did not stand");
        return;
    }
    const NavMeshSurface* surface = game.Surface();
    if (surface == nullptr || !surface->hasData()) {
        state.SkipWithError("the level has no navigation surface with data");
        return;
    }
    NavBuildSettings settings = surface->Settings();
    settings.workerThreads = static_cast<int>(state.range(0));
    int tiles = 0;
    for (auto _ : state) {
        auto navigation = CreateRecastNavigationWorld();
        if (!navigation->StartBuild(surface->navigationData(), settings) || !navigation->WaitForBuild()) {
            state.SkipWithError("navigation build failed");
            return;
        }
        tiles = navigation->PollBuild().tilesTotal;
    }
    state.counters["tiles"] = tiles;
    state.counters["workers"] = static_cast<double>(state.range(0));
}
BENCHMARK(LevelNavigation)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
