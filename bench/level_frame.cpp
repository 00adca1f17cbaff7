#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "bench/HeadlessNewGame.hpp"
#include "engine/core/FrameStats.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {
namespace {

// Frames of play measured once the level stands: 60 s at 0.02 s a frame.
constexpr int PlayFrames = 3000;
// Frames a new game may take until the level stands.
constexpr int BuildFrames = 6000;
// Copies of the static pieces stand this far below the level, where nothing meets them.
constexpr float CopyDepth = 500.0F;

// A new game (see HeadlessNewGame) started with `--no-tap`, stepped until its level stands.
class StandingLevel {
public:
    // Steps until the loading screen says the map is generated, then one second more for the first tap and the
    // player's first steps; the reason when it does not stand.
    std::string Stand()
    {
        if (app == nullptr) {
            return newGame.failure();
        }
        for (int frame = 0; frame < BuildFrames && !MapGenerated(); ++frame) {
            app->Step();
        }
        if (!MapGenerated()) {
            return "the level of seed \"abc\" did not stand within " + std::to_string(BuildFrames) + " frames";
        }
        for (int frame = 0; frame < 50; ++frame) {
            app->Step();
        }
        return {};
    }

    // A copy of every piece of the level that only shows and blocks (renderers, meshes and colliders, no
    // children), far below the level; the number of copies.
    std::size_t DoubleStaticObjects()
    {
        SceneManager& scenes = app->engine().scenes();
        std::vector<GameObject*> pieces;
        for (GameObject* object : scenes.ObjectsInHierarchyOrder()) {
            if (&object->scene() == &scenes.activeScene() && IsStaticPiece(*object)) {
                pieces.push_back(object);
            }
        }
        const Vector3 below(0.0F, -CopyDepth, 0.0F);
        for (GameObject* piece : pieces) {
            scenes.Instantiate(*piece, piece->transform().position() + below, piece->transform().rotation());
        }
        app->Step();
        return pieces.size();
    }

    void Step() { app->Step(); }
    [[nodiscard]] FrameStats& stats() { return app->engine().stats(); }

    [[nodiscard]] std::size_t ObjectCount() { return app->engine().scenes().ObjectsInHierarchyOrder().size(); }
    [[nodiscard]] std::size_t BehaviourCount() const
    {
        return app->engine().scenes().FindObjectsOfType<Behaviour>(true).size();
    }

private:
    [[nodiscard]] bool MapGenerated() const
    {
        const auto* loading = app->engine().scenes().FindObjectOfType<VYRLoading>(true);
        return loading != nullptr && loading->mapGenerated;
    }

    static bool IsStaticPiece(const GameObject& object)
    {
        if (object.transform().childCount() > 0 || !object.activeInHierarchy()) {
            return false;
        }
        const auto& components = object.components();
        for (std::size_t i = 1; i < components.size(); ++i) {
            const Component* component = components[i].get();
            if (dynamic_cast<const MeshRenderer*>(component) == nullptr &&
                dynamic_cast<const MeshFilter*>(component) == nullptr &&
                dynamic_cast<const Collider*>(component) == nullptr) {
                return false;
            }
        }
        return components.size() > 1;
    }

    bench::HeadlessNewGame newGame{"facility-level-frame", true};
    GameApp* app = newGame.game();
};

// One frame of the game's logic, headless, with the player standing in the standing level. With `doubled` every
// static piece of the level has a copy first, so the figure shows what the frame costs per object that does not
// move.
void LevelFrame(benchmark::State& state, bool doubled)
{
    StandingLevel level;
    if (const std::string failed = level.Stand(); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const std::size_t copies = doubled ? level.DoubleStaticObjects() : 0;
    level.stats().Reset();
    for (auto _ : state) {
        level.Step();
    }
    // Where the frame goes, and the memory the run needed at its peak.
    for (std::size_t i = 0; i < FrameStats::PhaseCount; ++i) {
        const auto phase = static_cast<FrameStats::Phase>(i);
        state.counters[std::string(FrameStats::Name(phase)) + "Ms"] = level.stats().MeanMilliseconds(phase);
    }
    state.counters["longestFrameMs"] = level.stats().LongestFrameMilliseconds();
    state.counters["peakResidentMB"] = FrameStats::PeakResidentMegabytes().value_or(0.0);
    state.counters["objects"] = static_cast<double>(level.ObjectCount());
    state.counters["behaviours"] = static_cast<double>(level.BehaviourCount());
    state.counters["copies"] = static_cast<double>(copies);
}
BENCHMARK_CAPTURE(LevelFrame, standing, false)->Iterations(PlayFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrame, staticDoubled, true)->Iterations(PlayFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
