/*
 * Stands a VYR173AI with a controller and a box object above a flat floor and checks two ways of
 * placing it. The first test builds a new Statue for each case, so no position or flag carries
 * over from one warp to the next, sets the flags by hand and calls Warp. The second hands the
 * entity to a carrier through ContBox, then reads back the flags, the box, the controller and the
 * position.
 */
#include "game/entities/VYR173AI.hpp"

#include <gtest/gtest.h>

#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

struct Statue {
    PhysicsSceneFixture t;
    VYR173AI* entity = nullptr;
    CharacterController* controller = nullptr;
    GameObject* box = nullptr;

    Statue()
    {
        SceneBuilder build(t.scenes());
        // The box is 1 unit high and centred at -0.5, so its top lies at y = 0 and a height in the
        // cases is the distance to the floor.
        build.Object("Floor").At({0.0F, -0.5F, 0.0F});
        build.Add<BoxCollider>().SetSize({20.0F, 1.0F, 20.0F});
        build.Object("173").Tag("vyr173").At({0.0F, 1.0F, 0.0F});
        controller = &build.Add<CharacterController>();
        entity = &build.Add<VYR173AI>();
        build.Child("ContBox").Inactive();
        box = &build.current();
        entity->cont_box = *box;
        t.headless.Step();
    }
};

TEST(Entity_VYR173AI, WarpDropsOntoAFloorWithinSixUnitsAndLetsItMoveUnlessBoxed)
{
    struct Case {
        const char* name;
        Vector3 to;
        bool captured;
        Vector3 expected;
        bool canMove;
    };
    // The captured flag does not change the landing: from y = 3 both the free and the boxed statue
    // end at 0, and the two differ in canMove alone.
    const Case cases[] = {
        {"floor 3 below", {2.0F, 3.0F, 2.0F}, false, {2.0F, 0.0F, 2.0F}, true},
        {"floor 0.4 below stays", {2.0F, 0.4F, 2.0F}, false, {2.0F, 0.4F, 2.0F}, true},
        {"floor 8 below out of reach", {2.0F, 8.0F, 2.0F}, false, {2.0F, 8.0F, 2.0F}, true},
        {"boxed stays still", {2.0F, 3.0F, 2.0F}, true, {2.0F, 0.0F, 2.0F}, false},
    };
    for (const Case& c : cases) {
        Statue statue;
        // Starts from false, so a true afterwards was set by Warp.
        statue.entity->canMove = false;
        statue.entity->captured = c.captured;
        statue.entity->Warp(c.to.x, c.to.y, c.to.z, true);
        const Vector3 at = statue.entity->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4F) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4F) << c.name;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4F) << c.name;
        EXPECT_EQ(statue.entity->canMove, c.canMove) << c.name;
        EXPECT_TRUE(statue.controller->enabled()) << c.name;
    }
}

TEST(Entity_VYR173AI, ContBoxRidesOnTheCarrierBoxedAndOutOfReach)
{
    Statue statue;
    EXPECT_EQ(statue.entity->speed, 10.0F);
    SceneBuilder build(statue.t.scenes());
    build.Object("mtf").Tag("MTF1").At({4.0F, 1.0F, 4.0F});
    auto& carrier = build.Add<NTFAI_improved>();

    statue.entity->ContBox(carrier);

    EXPECT_TRUE(statue.entity->captured);
    EXPECT_FALSE(statue.entity->canMove);
    EXPECT_EQ(statue.entity->ntf.Get(), &carrier);
    EXPECT_TRUE(statue.box->activeSelf());
    EXPECT_FALSE(statue.controller->enabled());
    // The carrier stands at y = 1, so the statue rides exactly one unit above it at the same x and
    // z.
    EXPECT_EQ(statue.entity->transform().position(), Vector3(4.0F, 2.0F, 4.0F));
}

} // namespace
} // namespace facility::test
