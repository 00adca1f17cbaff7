#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/gles3/Gles3RenderService.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {
namespace {

MeshData Cube()
{
    MeshData mesh;
    mesh.name = "cube";
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? 0.5F : -0.5F, (i & 2) ? 0.5F : -0.5F, (i & 4) ? 0.5F : -0.5F};
        mesh.vertices.push_back(corner);
        mesh.normals.push_back(glm::normalize(corner));
    }
    mesh.subMeshes = {
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}};
    return mesh;
}

// 300 boxes in a 20 by 15 grid in front of a camera, with fog and three point lights.
void BuildScene(RenderScene& scene)
{
    const MeshId cube = *scene.CreateMesh(Cube());
    const MaterialId material = *scene.CreateMaterial(ShaderNames::diffuse);
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 15; ++z) {
            const Vector3 position{static_cast<float>(x - 10) * 1.5F, 0.0F, static_cast<float>(z) * 1.5F + 3.0F};
            scene.CreateRenderer(
                {.worldMatrix = glm::translate(Matrix4(1.0F), position), .mesh = cube, .materials = {material}});
        }
    }
    for (int i = 0; i < 3; ++i) {
        scene.CreateLight({.position = {static_cast<float>(i * 8 - 8), 3.0F, 10.0F}, .range = 12.0F});
    }
    scene.Settings().fog = true;
    scene.Settings().fogEndDistance = 30.0F;
    scene.CreateCamera({.worldMatrix = glm::translate(Matrix4(1.0F), Vector3(0.0F, 4.0F, -6.0F))});
}

void Render_NullVisibility300Boxes(benchmark::State& state)
{
    NullRenderService renderer;
    BuildScene(renderer.Scene());
    for (auto _ : state) {
        renderer.Render();
    }
}
BENCHMARK(Render_NullVisibility300Boxes);

// The lights of a lit facility room over the boxes: eight lamps, a sun and two spot lights that cast shadows.
void AddRoomLights(RenderScene& scene)
{
    for (int i = 0; i < 8; ++i) {
        scene.CreateLight(
            {.position = {static_cast<float>(i % 4) * 6.0F - 9.0F, 3.0F, static_cast<float>(i / 4) * 10.0F + 5.0F},
             .intensity = 0.6F,
             .range = 14.0F});
    }
    scene.CreateLight({.type = LightType::Directional,
                       .direction = glm::normalize(Vector3(0.3F, -1.0F, 0.4F)),
                       .intensity = 0.5F,
                       .shadows = true});
    for (const float x : {-5.0F, 5.0F}) {
        scene.CreateLight({.type = LightType::Spot,
                           .position = {x, 6.0F, 10.0F},
                           .direction = {0.0F, -1.0F, 0.0F},
                           .range = 12.0F,
                           .spotAngle = 70.0F,
                           .shadows = true});
    }
}

// One whole frame at 640 by 360, read back so the time is the whole frame and not its submission. Without a GL ES
// context the benchmark reports an error and is skipped.
void TimeFrames(benchmark::State& state, int qualityLevel, int antiAliasing, bool roomLights)
{
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    SdlPlatformService platform;
    Gles3RenderService renderer;
    const Status window = platform.Start({.title = "bench", .width = 640, .height = 360, .hidden = true});
    const Status gl = window ? renderer.Start() : window;
    if (!gl) {
        state.SkipWithError(gl.message().c_str());
        return;
    }
    RenderScene& scene = renderer.Scene();
    scene.SetScreenSize(platform.Width(), platform.Height());
    BuildScene(scene);
    if (roomLights) {
        AddRoomLights(scene);
    }
    scene.Quality().qualityLevel = qualityLevel;
    scene.Quality().antiAliasing = antiAliasing;
    for (auto _ : state) {
        renderer.Render();
        benchmark::DoNotOptimize(renderer.ReadFrame());
    }
    state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
}

void Render_Gles3Frame300Boxes(benchmark::State& state) { TimeFrames(state, 2, 0, false); }
BENCHMARK(Render_Gles3Frame300Boxes)->Unit(benchmark::kMillisecond);

// The cost of each quality level of the settings (0 to 4) on a lit scene with shadows.
void Render_Gles3QualityLevel(benchmark::State& state) { TimeFrames(state, static_cast<int>(state.range(0)), 0, true); }
BENCHMARK(Render_Gles3QualityLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The highest level with a four-times multisampled picture.
void Render_Gles3QualityLevel4Msaa4(benchmark::State& state) { TimeFrames(state, 4, 4, true); }
BENCHMARK(Render_Gles3QualityLevel4Msaa4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

// GL drivers free their start-up memory only when unloaded, which the leak checker would report with unknown
// frames; keeping libraries loaded until exit lets it see that memory as reachable.
extern "C" int dlclose(void* /*handle*/) { return 0; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

BENCHMARK_MAIN();
