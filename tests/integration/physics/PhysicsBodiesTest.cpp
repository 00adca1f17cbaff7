/*
 * Tests how rigid bodies move, rest, sleep and find their contacts, directly on the physics world.
 * Bodies and colliders are made through the test world, time passes in fixed steps of 0.02
 * seconds, and the state read back is compared with resting heights and travelled distances. The
 * cases built from tables make a fresh world for each entry, so nothing carries over. Several
 * tests depend on order: a body must already be asleep, or already moving, before the collider it
 * should meet is made.
 */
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
    // Every body starts at y = 3. Only the first may move, and it comes to rest with its centre
    // half a box above the floor.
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
        // The ray comes from above and meets the top face, half a unit over the centre: 1.0 for
        // the fallen box and 3.5 for the others.
        EXPECT_NEAR(hit->point.y, c.expectedY + 0.5F, 0.02F) << c.name;
    }
}

TEST(Physics_Bodies, ImpulsesVelocityAndSleep)
{
    PhysicsTestWorld t;
    BodySettings floating;
    floating.useGravity = false;
    const auto [body, collider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, floating);
    // Applied at the body's own centre, so it pushes without turning it. With the default settings
    // an impulse of 2 gives a speed of 2, and so 2 units in the second that follows.
    t.world->AddImpulseAtPosition(body, {2, 0, 0}, {0, 3, 0});
    RunFor(*t.world, 1.0F);
    EXPECT_NEAR(t.world->GetBodyState(body).velocity.x, 2.0F, 0.05F);
    EXPECT_NEAR(t.world->GetBodyState(body).position.x, 2.0F, 0.1F);

    t.world->SleepBody(body);
    EXPECT_TRUE(t.world->GetBodyState(body).sleeping);
    // Giving a sleeping body a velocity must wake it, or the second run would leave it where it
    // is.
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
    // In the last case the layers do collide, so the ignored pair alone has to let the body
    // through.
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
        // Set as 8, 9 and read as 9, 8: the order of the two layers must not matter.
        EXPECT_EQ(t.world->LayersCollide(9, 8), c.layersCollide) << c.name;
        RunFor(*t.world, 1.5F);
        // A body held by the floor rests at 0.5 and the floor's underside is at -1, so a centre
        // below that has passed right through.
        EXPECT_EQ(t.world->GetBodyState(body).position.y < -1.0F, c.fallsThrough) << c.name;
    }
}

// Pairs are found from the bodies: a body meets the colliders made before it, in the same step, while it falls and
// after it fell asleep, whether they are new or stood still for long, and among many made at once.
TEST(Physics_Bodies, BodiesMeetCollidersMadeAtAnyTime)
{
    enum class When { LongBefore, WithTheBody, WhileFalling, AmongMany, UnderASleepingBody, UnderASleepingBodyLater };
    struct Case {
        const char* name;
        When when;
    };
    const Case cases[] = {
        {"made long before", When::LongBefore},
        {"made with the body", When::WithTheBody},
        {"made while it falls", When::WhileFalling},
        {"one of many made at once", When::AmongMany},
        {"made under a sleeping body, then woken", When::UnderASleepingBody},
        {"made under a sleeping body long before it wakes", When::UnderASleepingBodyLater},
    };
    for (const Case& c : cases) {
        PhysicsTestWorld t;
        // Takes the height of the surface rather than of the centre; the box is 1 thick, hence the
        // 0.5.
        const auto floorAt = [&t](float top) { return t.Box({0, top - 0.5F, 0}, {4, 1, 4}); };
        if (c.when == When::LongBefore) {
            floorAt(0.0F);
            RunFor(*t.world, 1.0F);
        }
        const auto [body, collider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, BodySettings{});
        float top = 0.0F;
        switch (c.when) {
        case When::LongBefore:
            break;
        case When::WithTheBody:
            floorAt(top);
            break;
        case When::WhileFalling:
            // Long enough for the body to be moving, short enough that it is still well above y =
            // 0 when the floor appears.
            RunFor(*t.world, 0.3F);
            floorAt(top);
            break;
        case When::AmongMany:
            // Makes 21 * 21 = 441 boxes, 4 wide and 5 apart. Only the one at the origin lies under
            // the body, so its pair has to be found among all the others.
            for (int x = -10; x <= 10; ++x) {
                for (int z = -10; z <= 10; ++z) {
                    t.Box({static_cast<float>(x) * 5.0F, -0.5F, static_cast<float>(z) * 5.0F}, {4, 1, 4});
                }
            }
            break;
        case When::UnderASleepingBody:
        case When::UnderASleepingBodyLater: {
            const ColliderId ledge = floorAt(0.0F);
            RunFor(*t.world, 3.0F);
            // Both sleeping cases mean nothing unless the body really is asleep before its support
            // is changed.
            ASSERT_TRUE(t.world->GetBodyState(body).sleeping) << c.name;
            t.world->DestroyCollider(ledge);
            // The new floor is 2 lower, so a body that stayed at its old height would fail the
            // check at the end.
            top = -2.0F;
            floorAt(top);
            // Here the new floor exists for a second of steps before the body wakes, so it is no
            // longer new when the two have to meet.
            if (c.when == When::UnderASleepingBodyLater) {
                RunFor(*t.world, 1.0F);
            }
            t.world->WakeBody(body);
            break;
        }
        }
        RunFor(*t.world, 2.0F);
        // Half a box above whichever floor applies: 0.5 in the first four cases, -1.5 in the two
        // with a sleeping body.
        EXPECT_NEAR(t.world->GetBodyState(body).position.y, top + 0.5F, 0.02F) << c.name;
    }
}

// A collider made right in the way of a fast body, touching it, stops it at the very next step.
TEST(Physics_Bodies, AColliderMadeRightInTheWayStopsABodyAtTheNextStep)
{
    PhysicsTestWorld t;
    BodySettings floating;
    floating.useGravity = false;
    const auto [body, collider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, floating);
    // One step before the box is made, so the body is already part of the simulation and only the
    // box is new.
    t.world->Step(step);
    t.world->SetBodyVelocity(body, {10, 0, 0});
    // The body's face is at x = 0.5. The box is 0.3 thick and centred at 0.645, so its near face
    // is at 0.495 and the two overlap by 0.005 from the start.
    t.Box({0.5F - 0.005F + 0.15F, 3, 0}, {0.3F, 2, 2});
    t.world->Step(step);
    EXPECT_LT(t.world->GetBodyState(body).position.x, 0.02F) << "a step at that speed goes 0.2";
}

// A body dropped onto one that sleeps lands on it.
TEST(Physics_Bodies, BodiesLandOnSleepingBodies)
{
    PhysicsTestWorld t;
    t.Floor();
    const auto [below, belowCollider] = t.BodyBox({0, 0.5F, 0}, {1, 1, 1}, BodySettings{});
    RunFor(*t.world, 3.0F);
    // Without this the test could pass with a lower body that had never gone to sleep.
    ASSERT_TRUE(t.world->GetBodyState(below).sleeping);
    const auto [above, aboveCollider] = t.BodyBox({0, 3, 0}, {1, 1, 1}, BodySettings{});
    RunFor(*t.world, 2.0F);
    // The lower box reaches up to y = 1, and half of the upper one comes on top of that.
    EXPECT_NEAR(t.world->GetBodyState(above).position.y, 1.5F, 0.05F);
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
        // The pose is set before every step, 0.04 further each time, which makes 2 units a second.
        // The pusher's front face goes from x = -1.5 to 0.5 and meets the crate's near face at
        // -0.5 after about 25 of the 50 steps.
        t.world->SetBodyPose(pusher, {-2.0F + 0.04F * static_cast<float>(i), 1, 0}, IdentityRotation());
        t.world->Step(step);
    }
    // A crate that was never pushed would still be at x = 0. Shoved along by the front face it
    // ends near 1, so 0.3 leaves plenty of room.
    EXPECT_GT(t.world->GetBodyState(crate).position.x, 0.3F);
}

} // namespace
} // namespace facility::test
