#include <gtest/gtest.h>

#include "tests/integration/physics/PhysicsTestWorld.hpp"

namespace facility::test {
namespace {

constexpr float step = 0.02F;

void RunFor(PhysicsWorld& world, float seconds)
{
    for (float t = 0.0F; t < seconds; t += step) {
        world.Step(step);
    }
}

TEST(Physics_Bodies, DynamicBodiesFallAndRestKinematicOnesStayPut)
{
    struct Case {
        const char* name;
        BodySettings settings;
        float expectedY;
    };
    BodySettings dynamic;
    BodySettings kinematic;
    kinematic.isKinematic = true;
    BodySettings floating;
    floating.useGravity = false;
    BodySettings frozen;
    frozen.freezePosition = true;
    frozen.freezeRotation = true;
    const Case cases[] = {
        {"dynamic falls onto the floor", dynamic, 0.5F},
        {"kinematic stays", kinematic, 3.0F},
        {"without gravity stays", floating, 3.0F},
        {"frozen stays", frozen, 3.0F},
    };
    for (const Case& c : cases) {
        PhysicsTestWorld t;
        t.Floor();
        const auto [body, collider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, c.settings);
        RunFor(*t.world, 2.0F);
        const BodyState state = t.world->GetBodyState(body);
        EXPECT_NEAR(state.position.y, c.expectedY, 0.02F) << c.name;
        // The collider follows its body, so queries find it where the body is.
        const auto hit = t.world->Raycast({0, 10, 0}, Vec3::down, 20, QueryFilter{});
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider, collider) << c.name;
        EXPECT_EQ(hit->body, body) << c.name;
        EXPECT_NEAR(hit->point.y, c.expectedY + 0.5F, 0.02F) << c.name;
    }
}

TEST(Physics_Bodies, ImpulsesVelocityAndSleep)
{
    PhysicsTestWorld t;
    BodySettings floating;
    floating.useGravity = false;
    const auto [body, collider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, floating);
    t.world->AddImpulseAtPosition(body, {2, 0, 0}, {0, 3, 0});
    RunFor(*t.world, 1.0F);
    EXPECT_NEAR(t.world->GetBodyState(body).velocity.x, 2.0F, 0.05F);
    EXPECT_NEAR(t.world->GetBodyState(body).position.x, 2.0F, 0.1F);

    t.world->SleepBody(body);
    EXPECT_TRUE(t.world->GetBodyState(body).sleeping);
    t.world->SetBodyVelocity(body, {0, 0, 1});
    EXPECT_FALSE(t.world->GetBodyState(body).sleeping);
    RunFor(*t.world, 1.0F);
    EXPECT_NEAR(t.world->GetBodyState(body).position.z, 1.0F, 0.1F);
}

TEST(Physics_Bodies, LayerMatrixAndIgnoreCollisionLetBodiesThrough)
{
    struct Case {
        const char* name;
        bool layersCollide;
        bool ignored;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"layers collide", true, false, false},
        {"layers kept apart", false, false, true},
        {"pair ignored", true, true, true},
    };
    for (const Case& c : cases) {
        PhysicsTestWorld t;
        const ColliderId floor = t.Box({0, -0.5F, 0}, {10, 1, 10}, IdentityRotation(), 9);
        const auto [body, collider] = t.BodyBox({0, 2, 0}, {1, 1, 1}, BodySettings{}, 8);
        t.world->SetLayerCollision(8, 9, c.layersCollide);
        t.world->IgnoreCollision(floor, collider, c.ignored);
        EXPECT_EQ(t.world->LayersCollide(9, 8), c.layersCollide) << c.name;
        RunFor(*t.world, 1.5F);
        EXPECT_EQ(t.world->GetBodyState(body).position.y < -1.0F, c.fallsThrough) << c.name;
    }
}

TEST(Physics_Bodies, KinematicBodiesPushDynamicOnes)
{
    PhysicsTestWorld t;
    t.Floor();
    BodySettings kinematic;
    kinematic.isKinematic = true;
    const auto [pusher, pusherCollider] = t.BodyBox({-2, 1, 0}, {1, 2, 2}, kinematic);
    const auto [crate, crateCollider] = t.BodyBox({0, 0.5F, 0}, {1, 1, 1}, BodySettings{});
    for (int i = 1; i <= 50; ++i) {
        t.world->SetBodyPose(pusher, {-2.0F + 0.04F * static_cast<float>(i), 1, 0}, IdentityRotation());
        t.world->Step(step);
    }
    EXPECT_GT(t.world->GetBodyState(crate).position.x, 0.3F);
}

} // namespace
} // namespace facility::test
