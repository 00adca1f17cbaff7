/*
 * Times ray casts and character moves against a Bullet world filled with the facility level's
 * boxes. Each benchmark builds its own world through FacilityWorld before the timed loop, so the
 * cost of building it stays out of the figures. Positions and headings are computed from the loop
 * index, which makes the work the same on every run.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "bench/FacilityLevel.hpp"
#include "engine/backends/bullet/BulletPhysics.hpp"

namespace facility::bench {
namespace {

std::unique_ptr<PhysicsWorld> FacilityWorld()
{
    auto world = CreateBulletPhysicsWorld();
    for (const LevelBox& box : FacilityBoxes()) {
        ColliderDesc desc;
        desc.shape.size = box.size;
        desc.pose.position = box.center;
        world->CreateCollider(desc);
    }
    return world;
}

// 100,000 rays from head height in all directions, spread over the level.
void BM_Raycasts(benchmark::State& state)
{
    const auto world = FacilityWorld();
    constexpr int rays = 100000;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            // 37 and 91 share no factor with 360, so 360 rays in a row start from 360 different x
            // and z values between 3 and 362. The start points then repeat, but with other angles.
            const float x = static_cast<float>((i * 37) % 360) + 3.0F;
            const float z = static_cast<float>((i * 91) % 360) + 3.0F;
            const float angle = static_cast<float>(i) * 0.618F;
            const Vector3 direction{std::sin(angle), -0.2F, std::cos(angle)};
            hits += world->Raycast({x, 1.6F, z}, direction, 50.0F, QueryFilter{}).has_value() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 moves of a walking character at 50 steps a second, rubbing along the walls of its room.
void BM_CharacterMoves(benchmark::State& state)
{
    const auto world = FacilityWorld();
    ControllerSettings settings;
    settings.center = {0, 1, 0};
    const ControllerId controller = world->CreateController(settings, {2, 0.05F, 2});
    std::array<ControllerHit, 8> hits{};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Integer division holds a heading for 100 moves and then turns it by 1.7 radians,
            // giving ten headings per 1,000 moves. The 0.08 step is 4 units a second at 50 steps.
            const float angle = static_cast<float>(i / 100) * 1.7F;
            const Vector3 motion = Vector3(std::sin(angle), 0, std::cos(angle)) * 0.08F + Vector3(0, -0.1F, 0);
            world->Move(controller, motion, hits);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CharacterMoves)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace facility::bench

BENCHMARK_MAIN();
