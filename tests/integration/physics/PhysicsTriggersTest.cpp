/*
 * Checks which trigger events a PhysicsWorld reports after each Step, and in what order. The tests
 * create triggers, bodies and a controller, change them between steps and compare the events as
 * text through Events. Objects appear by user value: PhysicsTestWorld numbers its colliders from
 * 1000 in creation order, so adding or reordering a collider changes the expected lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/physics/PhysicsTestWorld.hpp"

namespace facility::test {
namespace {

// "Enter 3 5" for the enter of trigger 3 with collider 5, one line per event of the step.
std::vector<std::string> Events(const PhysicsWorld& world)
{
    // The trigger's user value comes first and the other side's second, whichever of them moved.
    // The order of the events is kept, so the comparisons check it too.
    std::vector<std::string> lines;
    for (const TriggerEvent& event : world.TriggerEvents()) {
        const char* phase = event.phase == TriggerPhase::Enter  ? "Enter"
                            : event.phase == TriggerPhase::Stay ? "Stay"
                                                                : "Exit";
        lines.push_back(std::string(phase) + " " + std::to_string(event.triggerUser) + " " +
                        std::to_string(event.otherUser));
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(Physics_Triggers, EnterStayExitInPairOrder)
{
    PhysicsTestWorld t;
    const ColliderId first = t.Trigger({0, 1, 0}, {2, 2, 2});  // user 1000
    const ColliderId second = t.Trigger({0, 1, 0}, {2, 2, 2}); // user 1001
    BodySettings kinematic;
    kinematic.isKinematic = true;
    const auto [body, box] = t.BodyBox({-5, 1, 0}, {1, 1, 1}, kinematic); // user 1002
    (void)first;
    (void)second;

    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
    // Moving the body takes its attached collider along into both triggers, which lie in the same
    // place.
    t.world->SetBodyPose(body, {0, 1, 0}, IdentityRotation());
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), (Lines{"Enter 1000 1002", "Enter 1001 1002"}));
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), (Lines{"Stay 1000 1002", "Stay 1001 1002"}));
    t.world->SetBodyPose(body, {5, 1, 0}, IdentityRotation());
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), (Lines{"Exit 1000 1002", "Exit 1001 1002"}));
    // An exit is reported for a single step; after that the pair is forgotten.
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
}

TEST(Physics_Triggers, APairReportsOnlyWhenOneSideHasABodyOrAController)
{
    PhysicsTestWorld t;
    t.Trigger({0, 1, 0}, {4, 2, 4});                                     // user 1000
    t.Box({1, 1, 0}, {1, 1, 1});                                         // user 1001: static, never reported
    // Without gravity the body stays inside the trigger over both steps, so its pair goes on as a
    // Stay.
    t.BodyBox({-1, 1, 0}, {1, 1, 1}, BodySettings{.useGravity = false}); // user 1002
    ControllerSettings player;
    player.userValue = 7;
    const ControllerId controller = t.world->CreateController(player, {0, 1, 1});
    t.world->Step(0.02F);
    // The static box at x = 1 lies inside the trigger too but gives no event. The list is not
    // sorted by user value, as 1002 comes before 7.
    EXPECT_EQ(Events(*t.world), (Lines{"Enter 1000 1002", "Enter 1000 7"}));

    // A controller leaving by its own move ends its pair.
    t.world->SetControllerPosition(controller, {0, 1, 10});
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), (Lines{"Stay 1000 1002", "Exit 1000 7"}));
}

TEST(Physics_Triggers, DisablingOrDestroyingSendsNoExitAndReEnablingEntersAfresh)
{
    PhysicsTestWorld t;
    const ColliderId trigger = t.Trigger({0, 1, 0}, {2, 2, 2});                                  // user 1000
    const auto [body, box] = t.BodyBox({0, 1, 0}, {1, 1, 1}, BodySettings{.useGravity = false}); // user 1001
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{"Enter 1000 1001"});

    // Disabling drops the pair silently, so the contact counts as new once the collider is back:
    // an Enter, not a Stay. The same is then tried from the trigger's side.
    t.world->SetColliderEnabled(box, false);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
    t.world->SetColliderEnabled(box, true);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{"Enter 1000 1001"});

    t.world->SetColliderEnabled(trigger, false);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
    t.world->SetColliderEnabled(trigger, true);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{"Enter 1000 1001"});

    // The body and its collider have separate ids and are destroyed one by one. Neither leads to
    // an Exit in the next step.
    t.world->DestroyBody(body);
    t.world->DestroyCollider(box);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
}

TEST(Physics_Triggers, LayersAndIgnoredPairsKeepTriggersQuiet)
{
    PhysicsTestWorld t;
    const ColliderId trigger = t.Trigger({0, 1, 0}, {2, 2, 2}, 4); // user 1000
    const auto [body, box] = t.BodyBox({0, 1, 0}, {1, 1, 1}, BodySettings{.useGravity = false}, 5);
    t.world->SetLayerCollision(4, 5, false);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
    t.world->SetLayerCollision(4, 5, true);
    // The layers may meet again, so from here on only the ignored pair keeps the trigger quiet.
    // Each of the two settings is thus shown to be enough alone.
    t.world->IgnoreCollision(trigger, box, true);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{});
    t.world->IgnoreCollision(trigger, box, false);
    t.world->Step(0.02F);
    // The overlap has existed since the first step, but nothing was reported for it, so it starts
    // with an Enter.
    EXPECT_EQ(Events(*t.world), Lines{"Enter 1000 1001"});
}

TEST(Physics_Triggers, TwoTriggersAreOnePair)
{
    PhysicsTestWorld t;
    t.Trigger({0, 1, 0}, {2, 2, 2}); // user 1000
    const auto [body, moving] = t.BodyBox({0.5F, 1, 0}, {1, 1, 1}, BodySettings{.useGravity = false});
    // The box turns into a trigger before the first step. The pair must then appear once, not once
    // from each side, with the trigger created first in the leading place.
    t.world->SetColliderTrigger(moving, true);
    t.world->Step(0.02F);
    EXPECT_EQ(Events(*t.world), Lines{"Enter 1000 1001"});
}

} // namespace
} // namespace facility::test
