/*
 * Runs a flickering lens flare for a second and checks its shades, its pace and that it leaves the
 * shared random sequence alone.
 */
#include "game/machinery/LightFlares.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/services/render/LensFlare.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(Machinery_LightFlares, TheFlareFlickersInGreyShadesOfItsBaseWithoutTouchingTheSharedGenerator)
{
    test::HeadlessEngine engine(0.01);
    test::SceneBuilder build(engine.scenes());
    build.Object("Lamp");
    auto& flare = build.Add<LensFlare>();
    build.Add<LightFlares>();
    // Draws a reference number, then seeds again, so the same draw at the end matches only if the
    // flicker took nothing from this generator.
    Random::InitState(42);
    const int sharedNext = Random::Range(0, 1000000);
    Random::InitState(42);

    int changes = 0;
    Vector4 last = flare.color;
    for (int frame = 0; frame < 100; ++frame) {
        engine.Step();
        const Vector4 now = flare.color;
        if (now.r != last.r) {
            ++changes;
            EXPECT_EQ(now.g, now.r);
            EXPECT_EQ(now.b, now.r);
            EXPECT_GE(now.r, 0.7F - 1e-6F);
            EXPECT_LE(now.r, 1.0F);
            EXPECT_EQ(now.a, 1.0F);
        }
        last = now;
    }
    // 100 frames of 0.01 s allow 10 to 20 changes, with one to spare either way.
    EXPECT_GE(changes, 9) << "one change every 0.05 to 0.1 s over 1 s";
    EXPECT_LE(changes, 21);
    EXPECT_EQ(Random::Range(0, 1000000), sharedNext) << "the facility's draws stay where they were";
}

} // namespace
} // namespace facility
