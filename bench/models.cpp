/*
 * Measures two costs of the game's models: converting the files from memory, and running engine
 * frames with animated, skinned figures behind a null renderer. Both find the models through a
 * relative path, so the working directory must hold the data folder.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Engine.hpp"
#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"

namespace facility {
namespace {

// The built-in content beside the benchmark, as the game finds it.
const std::filesystem::path content = "data";

// Reads and converts every model file of the game once per iteration.
void Models_LoadEveryBuiltInModel(benchmark::State& state)
{
    // The files are read up front, so disk access stays out of the timing.
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(content / "models")) {
        files.push_back(*ReadFileBytes(entry.path(), 1U << 24U));
    }
    const GltfModelReader reader;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& file : files) {
            Result<ModelData> model = reader.Read(file, "model");
            if (!model.ok()) {
                // One model that fails to convert ends the whole benchmark with its error, before
                // any throughput is set.
                state.SkipWithError(model.error().c_str());
                return;
            }
            benchmark::DoNotOptimize(model);
            // Grows with every file in every iteration, as the total for the run is needed below:
            // 8 MB of files over 10 iterations count as 80 MB.
            bytes += file.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(Models_LoadEveryBuiltInModel)->Unit(benchmark::kMillisecond);

// N soldiers walking: one frame samples every walk clip over the joints and skins every figure for the
// headless renderer (joint matrices and bounds).
void Models_SkinFiguresPerFrame(benchmark::State& state)
{
    Engine engine(std::make_unique<ManualClock>());
    const GltfModelReader reader;
    ModelLibrary models(reader, content);
    engine.services().Provide(models);
    NullPlatformService platform;
    AnimationModule animation(engine.scenes());
    RenderModule render(engine.scenes(), platform, std::make_unique<NullRenderService>(), content.string());
    engine.AddHooks(animation);
    engine.AddHooks(render);
    GameObject& figure = engine.scenes().CreateTemplate("Soldier");
    figure.AddComponent<SkinnedMeshRenderer>().model = "humanoid_soldier.glb";
    Animation& walk = figure.AddComponent<Animation>();
    walk.model = "humanoid_soldier.glb";
    walk.clip = "walk";
    for (int i = 0; i < state.range(0); ++i) {
        // Places the figures in rows of ten, one unit apart; the integer division picks the row,
        // so figure 23 stands at x 3, z 2.
        engine.scenes().Instantiate(figure, {static_cast<float>(i % 10), 0.0F, static_cast<float>(i / 10)},
                                    IdentityRotation());
    }
    // The engine took ownership of the clock, so it is fetched back from there to be advanced by
    // hand.
    auto& clock = dynamic_cast<ManualClock&>(engine.clock());
    for (auto _ : state) {
        // A fixed step makes the animation advance equally on slow and fast machines: 60
        // iterations are one second of walking.
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
    }
    // The library and both modules are declared after the engine and so destroyed before it. They
    // are detached here while all are still alive, and the figures go first, while the services
    // behind their components are still in place.
    engine.scenes().DestroyAllObjects();
    engine.RemoveHooks(render);
    engine.RemoveHooks(animation);
    engine.services().Withdraw(models);
    // Counts figures, not frames: 50 iterations with 100 figures are 5000 items, which makes the
    // two sizes comparable per figure.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Models_SkinFiguresPerFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
