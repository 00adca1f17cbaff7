// A new game is walkable: the built-in player body "FPSController" spawned on a floor walks up to the built-in
// door "Door1" in a wall, opens it by a tap on its button, walks through the doorway, bleeds from a hit and
// dies, and the death screen follows 4 s after the fatal check.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/player/Health.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/unit/game/player/PlayerPartDoubles.hpp"

namespace facility {
namespace {

// Builds a small world by hand, without the whole app: a floor, a wall with a gap, the door in the
// gap and the player in front of it. One test then walks through it in stages, each needing the
// state the stage before left. Progress is read from z, negative before the door and positive
// behind it, and input is fed frame by frame through RunFor.
class Scenario_NewGameWalk : public testing::Test {
protected:
    void SetUp() override
    {
        LoadBuiltInContent(world.scenes(), world.headless.engine().components(), &animation);
        if (HasFatalFailure()) {
            return;
        }
        world.headless.engine().AddHooks(animation);
        world.headless.engine().services().Provide(input);
        hub = &world.scenes().CreateObject("Hub").AddComponent<RoomTemplates>();
        // The floor's top lies at y 0, being centred at -0.5 with height 1. The walls are 18 wide
        // around x -11 and 11, so they span -20 to -2 and 2 to 20 and leave a gap 4 wide for the
        // door.
        Box({0.0F, -0.5F, 0.0F}, {40.0F, 1.0F, 40.0F});
        Box({-11.0F, 3.0F, 0.0F}, {18.0F, 6.0F, 0.5F});
        Box({11.0F, 3.0F, 0.0F}, {18.0F, 6.0F, 0.5F});

        const GameObject* doorTemplate = world.scenes().FindTemplate("Door1");
        ASSERT_NE(doorTemplate, nullptr);
        door = world.scenes()
                   .Instantiate(*doorTemplate, Vec3::zero, IdentityRotation())
                   .GetComponentInChildren<DoorScript>();
        ASSERT_NE(door, nullptr);
        const GameObject* body = world.scenes().FindTemplate("FPSController");
        ASSERT_NE(body, nullptr);
        player = &world.scenes().Instantiate(*body, {0.0F, 1.0F, -4.0F}, IdentityRotation());
        RunFor(1.0);
    }
    void TearDown() override { world.headless.engine().RemoveHooks(animation); }

    void Box(const Vector3& at, const Vector3& size)
    {
        GameObject& box = world.scenes().CreateObject("Box");
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider>().SetSize(size);
    }
    void RunFor(double seconds, const std::vector<InputEvent>& held = {})
    {
        // The small subtraction keeps rounding in the summed frame times from adding a frame.
        // Input is set before each step, so that the step sees it.
        const double end = world.headless.time().unscaledTime() + seconds - 1e-9;
        while (world.headless.time().unscaledTime() < end) {
            input.BeginFrame(held);
            world.headless.Step();
        }
    }
    [[nodiscard]] float z() const { return player->transform().position().z; }

    Input input;
    test::PhysicsSceneFixture world;
    // Built from the scenes of world, so it must be declared after it; it is also destroyed first,
    // which is why TearDown takes its hooks out of the engine.
    AnimationModule animation{world.scenes()};
    RoomTemplates* hub = nullptr;
    DoorScript* door = nullptr;
    GameObject* player = nullptr;
};

TEST_F(Scenario_NewGameWalk, ThePlayerOpensADoorByItsButtonWalksThroughBleedsAndDies)
{
    const std::vector<InputEvent> forward = {
        {.type = InputEventType::Axis, .text = std::string(Input::vertical), .value = 1.0F}};
    RunFor(3.0, forward);
    EXPECT_LT(z(), 0.0F) << "the closed door stops the player";

    // The button is handed to the hub directly, so the tap does not depend on where the player
    // stopped or looks.
    hub->usehand = door->transform().Find("Button1")->gameObject();
    hub->Tap();
    EXPECT_TRUE(door->opened);
    // A second without input gives the door time to move aside before the player walks on.
    RunFor(1.0);
    RunFor(2.0, forward);
    EXPECT_GT(z(), 2.0F) << "through the open doorway";

    Health& health = *Health::instance.Get();
    ASSERT_EQ(&health.gameObject(), player);
    // The recording screen has to exist before the death, since it is what notes the call.
    auto& screen = world.scenes().CreateObject("DieScreen").AddComponent<test::RecordingDeathScreen>();
    health.ChangeHealth(40.0F, "bled out");
    world.headless.RunUntil([&] { return health.dying(); }, 6000);
    ASSERT_TRUE(health.dying());
    // 3.9 s and then 0.2 s more bracket the 4 s delay: nothing is shown before it, and exactly one
    // call has come by 4.1 s.
    world.headless.RunFor(3.9);
    EXPECT_TRUE(screen.shown.empty());
    world.headless.RunFor(0.2);
    EXPECT_EQ(screen.shown.size(), 1U);
}

} // namespace
} // namespace facility
