/*
 * Tests character controllers directly on the physics world, without scenes or components. A
 * Walker feeds one controller a horizontal velocity plus a steady push down, step by step, and
 * remembers every collision flag and collider it met. The tests build small worlds of boxes and
 * ramps, walk for a set time and compare the final position with the distances and the capsule
 * radius.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/integration/physics/PhysicsTestWorld.hpp"

namespace facility::test {
namespace {

constexpr float step = 0.02F;
// Game code pushes its controllers down every frame; this is that push.
constexpr float fallSpeed = 5.0F;

struct Walker {
    PhysicsWorld& world;
    ControllerId controller;
    std::uint32_t flagsSeen = 0;
    std::vector<ColliderId> touched;

    // Walks with `velocity` (horizontal) for `seconds` at 50 steps a second.
    void Walk(const Vector3& velocity, float seconds)
    {
        std::array<ControllerHit, 8> hits{};
        for (float t = 0.0F; t < seconds; t += step) {
            // Each step pushes 5 * 0.02 = 0.1 down, so the controller keeps contact with the floor
            // and follows it downwards.
            const Vector3 motion = velocity * step + Vector3(0.0F, -fallSpeed * step, 0.0F);
            const ControllerMoveResult result = world.Move(controller, motion, hits);
            // Flags are gathered over the whole walk, so a contact in any single step stays
            // visible at the end.
            flagsSeen |= result.flags;
            // The array is reused for every move, so only its first hitCount entries belong to
            // this one.
            for (std::size_t i = 0; i < result.hitCount; ++i) {
                touched.push_back(hits[i].collider);
            }
        }
    }

    [[nodiscard]] Vector3 Position() const { return world.ControllerPosition(controller); }
    [[nodiscard]] bool Touched(ColliderId id) const
    {
        return std::find(touched.begin(), touched.end(), id) != touched.end();
    }
};

// With a height of 2 and the centre 1 above the position, the position is the capsule's lowest
// point. That is why a walker standing on the floor reads y = 0 here.
Walker MakeWalker(PhysicsTestWorld& t, const Vector3& feet)
{
    ControllerSettings settings;
    settings.radius = 0.5F;
    settings.height = 2.0F;
    settings.center = {0.0F, 1.0F, 0.0F};
    settings.stepOffset = 0.3F;
    settings.slopeLimit = 45.0F;
    return {*t.world, t.world->CreateController(settings, feet), 0, {}};
}

TEST(Physics_CharacterController, WalksOnTheFloorGrounded)
{
    PhysicsTestWorld t;
    const ColliderId floor = t.Floor();
    Walker walker = MakeWalker(t, {0, 0.05F, 0});
    walker.Walk({0, 0, 3}, 1.0F);
    EXPECT_NEAR(walker.Position().z, 3.0F, 0.1F);
    EXPECT_NEAR(walker.Position().y, 0.0F, 0.02F);
    EXPECT_TRUE(t.world->ControllerGrounded(walker.controller));
    // Equality, not a bit test: a side or top contact anywhere along the walk would fail it.
    EXPECT_EQ(walker.flagsSeen, CollisionBelow);
    EXPECT_TRUE(walker.Touched(floor));
}

TEST(Physics_CharacterController, ClimbsAStepUpToItsOffset)
{
    struct Case {
        const char* name;
        float stepHeight;
        float expectedY;
        float maxZ;
    };
    // The step offset is 0.3, so 0.25 lies just under it and 0.5 clearly over.
    const Case cases[] = {
        {"a low step is climbed", 0.25F, 0.25F, 10.0F},
        {"a high step blocks", 0.5F, 0.0F, 1.5F},
    };
    for (const Case& c : cases) {
        PhysicsTestWorld t;
        t.Floor();
        // The box reaches from z = 2 to z = 10 and its top is at the step height. A blocked
        // capsule of radius 0.5 stops at z = 1.5, although 4.5 units are walked.
        t.Box({0, c.stepHeight * 0.5F, 6}, {4, c.stepHeight, 8});
        Walker walker = MakeWalker(t, {0, 0.05F, 0});
        walker.Walk({0, 0, 3}, 1.5F);
        EXPECT_NEAR(walker.Position().y, c.expectedY, 0.02F) << c.name;
        EXPECT_LE(walker.Position().z, c.maxZ + 0.01F) << c.name;
        // In both cases the walker must at least have reached the step, so one stuck at the start
        // does not pass.
        EXPECT_GT(walker.Position().z, 1.4F) << c.name;
        EXPECT_TRUE(t.world->ControllerGrounded(walker.controller)) << c.name;
    }
}

TEST(Physics_CharacterController, SlidesAlongAWall)
{
    PhysicsTestWorld t;
    t.Floor();
    // Its near face is at x = 1, which holds the capsule's centre at 0.5.
    const ColliderId wall = t.Box({1.5F, 1, 0}, {1, 2, 40});
    Walker walker = MakeWalker(t, {0, 0.05F, 0});
    // Normalised first, so the speed is 3 along the diagonal and about 2.12 along each axis. The
    // wall takes the x part, and z has to keep nearly all of its own.
    walker.Walk(glm::normalize(Vector3(1, 0, 1)) * 3.0F, 1.0F);
    EXPECT_NEAR(walker.Position().x, 0.5F, 0.02F);
    EXPECT_GT(walker.Position().z, 1.8F);
    EXPECT_NE(walker.flagsSeen & CollisionSides, 0U);
    EXPECT_TRUE(walker.Touched(wall));
}

TEST(Physics_CharacterController, ClimbsWalkableSlopesAndStopsAtSteepOnes)
{
    struct Case {
        const char* name;
        float degrees;
        bool climbs;
    };
    // One slope on each side of the 45 degree limit set in MakeWalker.
    const Case cases[] = {{"30 degrees is walked up", 30.0F, true}, {"60 degrees stops the walk", 60.0F, false}};
    for (const Case& c : cases) {
        PhysicsTestWorld t;
        t.Floor();
        t.Ramp({0, 0, 2}, c.degrees, 8.0F);
        Walker walker = MakeWalker(t, {0, 0.05F, 0});
        walker.Walk({0, 0, 3}, 2.0F);
        if (c.climbs) {
            EXPECT_GT(walker.Position().y, 1.5F) << c.name;
        } else {
            EXPECT_LT(walker.Position().y, 0.35F) << c.name;
            // The ramp begins at z = 2, so the walker may touch its foot but not get up it.
            EXPECT_LT(walker.Position().z, 2.2F) << c.name;
        }
    }
}

TEST(Physics_CharacterController, TeleportsAtOnce)
{
    PhysicsTestWorld t;
    t.Floor();
    Walker walker = MakeWalker(t, {0, 0.05F, 0});
    t.world->SetControllerPosition(walker.controller, {10, 0.05F, 10});
    EXPECT_EQ(walker.Position(), Vector3(10, 0.05F, 10));
    // Cast straight after the teleport, with no move or step between, so queries must see the new
    // place at once.
    const auto hit = t.world->Raycast({10, 5, 10}, Vec3::down, 10, QueryFilter{});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, t.world->ControllerCollider(walker.controller));
    walker.Walk({3, 0, 0}, 0.5F);
    EXPECT_NEAR(walker.Position().x, 11.5F, 0.1F);
}

TEST(Physics_CharacterController, WalksACorridorWithAStepAndARampWithoutStickingOrTunnelling)
{
    PhysicsTestWorld t;
    t.Floor(80.0F);
    // The inner faces are at x = -1.5 and 1.5, which leaves a capsule of radius 0.5 one unit of
    // play to each side.
    t.Box({-2, 1.5F, 10}, {1, 3, 40}); // side walls
    t.Box({2, 1.5F, 10}, {1, 3, 40});
    t.Box({0, 0.125F, 17.5F}, {3, 0.25F, 25}); // a step up at z = 5
    const float rampLength = 6.0F;
    t.Ramp({0, 0.25F, 10}, 20.0F, rampLength, 3.0F);
    // The ramp starts on top of the step: 0.25 + 6 * sin 20 is about 2.30 high, and 10 + 6 * cos
    // 20 puts its end at about z = 15.64. The landing continues from exactly there at the same
    // height.
    const float top = 0.25F + rampLength * std::sin(glm::radians(20.0F));
    const float rampEnd = 10.0F + rampLength * std::cos(glm::radians(20.0F));
    t.Box({0, top * 0.5F, (rampEnd + 30.0F) * 0.5F}, {3, top, 30.0F - rampEnd}); // the landing
    const ColliderId endWall = t.Box({0, 5, 30.5F}, {3, 10, 1});

    Walker walker = MakeWalker(t, {0, 0.05F, 0});
    // Slightly into the left wall the whole way, so the walk rubs along it.
    walker.Walk({-0.3F, 0, 4}, 10.0F);
    // Forty units are asked for, so the end wall at z = 30 does the stopping, one radius before
    // its face. Being held at 29.5 also shows that nothing on the way caught the capsule and that
    // it did not pass through the wall.
    EXPECT_NEAR(walker.Position().z, 29.5F, 0.05F);
    EXPECT_NEAR(walker.Position().y, top, 0.05F);
    EXPECT_NEAR(walker.Position().x, -1.0F, 0.05F);
    EXPECT_TRUE(walker.Touched(endWall));
    EXPECT_TRUE(t.world->ControllerGrounded(walker.controller));
}

} // namespace
} // namespace facility::test
