/*
 * Runs a particle emitter through simulated time and compares its own count with the particles the
 * render scene holds for drawing. The helpers build one emitter with known settings and read back
 * its drawn particles. The tests then let frames run and check birth and death, what hiding the
 * object does, and how gravity, colour and simulation space shape the result.
 */
#include "engine/services/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// The particles the render scene holds for the one system of the world.
std::vector<ParticleInstance> Drawn(test::DisplayWorld& world)
{
    // Stays empty when the system is switched off, which is how the hiding test tells hidden from
    // drawn.
    std::vector<ParticleInstance> drawn;
    world.scene().ForEachParticleSystem([&](ParticleSystemId, const ParticleSystemState& system) {
        if (system.enabled) {
            drawn = system.particles;
        }
    });
    return drawn;
}

ParticleSystem& Emitter(test::DisplayWorld& world, const Vector3& at)
{
    world.build.Object("Steam").At(at);
    ParticleSystem& steam = world.build.Add<ParticleSystem>();
    // Ten births a second with a lifetime of one second settle at 10 * 1 = 10 particles. With no
    // start speed, later movement comes from gravity or from the emitter itself.
    steam.emissionRate = 10.0F;
    steam.startLifetime = 1.0F;
    steam.startSpeed = 0.0F;
    return steam;
}

TEST(Render_ParticleSystem, EmitsAtItsRateAndEachParticleLivesItsLifetime)
{
    test::DisplayWorld world;
    ParticleSystem& steam = Emitter(world, Vec3::zero);
    EXPECT_TRUE(steam.isPlaying()) << "plays on wake";
    world.headless.RunFor(0.5);
    EXPECT_NEAR(steam.particleCount(), 5, 1);
    world.headless.RunFor(2.0);
    EXPECT_NEAR(steam.particleCount(), 10, 1) << "as many die as are born once the first have lived a second";
    EXPECT_EQ(static_cast<int>(Drawn(world).size()), steam.particleCount());

    steam.startLifetime = 0.0F;
    // Longer than one second, so the particles born earlier with a lifetime of 1 have died too.
    world.headless.RunFor(1.1);
    EXPECT_EQ(steam.particleCount(), 0) << "a start lifetime of 0 lets none live";
    steam.startLifetime = 3.0F;
    world.headless.RunFor(0.5);
    EXPECT_GT(steam.particleCount(), 0);

    steam.Stop();
    EXPECT_FALSE(steam.isPlaying());
    const int before = steam.particleCount();
    world.headless.RunFor(0.5);
    EXPECT_EQ(steam.particleCount(), before) << "stopped, the particles alive live on";
    // With the half second above this makes 3.5 seconds since the stop, longer than the lifetime
    // of 3 that even the newest were given.
    world.headless.RunFor(3.0);
    EXPECT_EQ(steam.particleCount(), 0);
    steam.Play();
    world.headless.RunFor(0.3);
    EXPECT_GT(steam.particleCount(), 0);
    steam.Clear();
    EXPECT_EQ(steam.particleCount(), 0);
}

TEST(Render_ParticleSystem, HidingTheObjectHidesAndHoldsItsParticles)
{
    test::DisplayWorld world;
    ParticleSystem& steam = Emitter(world, Vec3::zero);
    world.headless.RunFor(0.5);
    const int shown = steam.particleCount();
    steam.gameObject().SetActive(false);
    world.headless.RunFor(2.0);
    EXPECT_TRUE(Drawn(world).empty()) << "hidden";
    EXPECT_EQ(steam.particleCount(), shown) << "held while hidden";
    steam.gameObject().SetActive(true);
    world.Step();
    EXPECT_FALSE(Drawn(world).empty());
}

TEST(Render_ParticleSystem, GravityColourOverLifeAndSimulationSpace)
{
    test::DisplayWorld world;
    ParticleSystem& sparks = Emitter(world, {0.0F, 5.0F, 0.0F});
    sparks.gravityModifier = 1.0F;
    sparks.startColor = {1.0F, 0.0F, 0.0F, 1.0F};
    sparks.endColor = {0.0F, 0.0F, 1.0F, 0.0F};
    sparks.simulationSpace = "World";
    // Four fifths of a lifetime, so the oldest particle is about 0.2 red and 0.8 blue with an
    // alpha near 0.2. Its fall is checked against 0.6 seconds to leave room for the frame steps.
    world.headless.RunFor(0.8);
    const std::vector<ParticleInstance> falling = Drawn(world);
    ASSERT_FALSE(falling.empty());
    // The oldest particle was born first: it has fallen furthest and turned most toward the end colour.
    const ParticleInstance& oldest = falling.front();
    EXPECT_LT(oldest.position.y, 5.0F - 0.5F * ParticleSystem::gravity * 0.6F * 0.6F);
    EXPECT_GT(oldest.color.b, oldest.color.r);
    EXPECT_LT(oldest.color.a, 0.5F);
    EXPECT_GT(falling.back().color.r, falling.back().color.b) << "the newest is still near the start colour";

    // World-space particles stay where they were born when the emitter moves; local ones go with it.
    sparks.gravityModifier = 0.0F;
    sparks.Clear();
    world.headless.RunFor(0.3);
    // Stopped before the move, so no new particle is born at the new place and the first one drawn
    // is an old one.
    sparks.Stop();
    sparks.transform().SetPosition({10.0F, 5.0F, 0.0F});
    world.Step();
    EXPECT_NEAR(Drawn(world).front().position.x, 0.0F, 1e-3F);
    sparks.simulationSpace = "Local";
    sparks.Clear();
    sparks.Play();
    world.headless.RunFor(0.3);
    sparks.Stop();
    // The particles were born with the emitter at x = 10, so they can be at -10 only by moving
    // along with it.
    sparks.transform().SetPosition({-10.0F, 5.0F, 0.0F});
    world.Step();
    EXPECT_NEAR(Drawn(world).front().position.x, -10.0F, 1e-3F);
}

} // namespace
} // namespace facility
