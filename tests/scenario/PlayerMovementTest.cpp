// The player's movement controller on a floor of real physics, with the manual clock: walking eases to its
// speed, sprinting lasts until the meter runs dry, and a wall stops the body while it slides along it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/input/Input.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Stamina.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"

namespace facility {
namespace {

// Drives the controller over a floor whose top is at height 0, towards a wall whose near face is
// at z = 20. The scene owns the objects; the pointers here only refer to them.
class Scenario_PlayerMovement : public testing::Test {
protected:
    void SetUp() override
    {
        SceneManager& scenes = world.scenes();
        world.headless.engine().services().Provide(input);
        GameObject& floor = scenes.CreateObject("Floor");
        floor.transform().SetPosition({0.0F, -0.5F, 0.0F});
        floor.AddComponent<BoxCollider>().SetSize({40.0F, 1.0F, 100.0F});
        GameObject& wall = scenes.CreateObject("Wall");
        wall.transform().SetPosition({0.0F, 1.0F, 20.5F});
        wall.AddComponent<BoxCollider>().SetSize({40.0F, 2.0F, 1.0F});

        body = &scenes.CreateObject("FPSController");
        body->SetTag("Player");
        // Starts 0.05 above the resting height of 1 that the walking test expects, so the body
        // settles onto the floor.
        body->transform().SetPosition({0.0F, 1.05F, 0.0F});
        body->AddComponent<CharacterController>();
        controller = &body->AddComponent<FirstPersonController>();
        controller->m_Camera = &scenes.CreateObject("Camera", &body->transform()).transform();
        stamina = &scenes.CreateObject("HUD").AddComponent<Stamina>();
        Frame();
        stamina->Player = controller;
    }

    // The events must go in before the step, so that the frame reads them.
    void Frame(const std::vector<InputEvent>& events = {})
    {
        input.BeginFrame(events);
        world.headless.Step();
    }
    // Sends both axes again in every frame, zeros included, so that a value held by an earlier
    // call is overwritten.
    void Hold(double seconds, float horizontal, float vertical)
    {
        const std::vector<InputEvent> held = {
            {.type = InputEventType::Axis, .text = std::string(Input::horizontal), .value = horizontal},
            {.type = InputEventType::Axis, .text = std::string(Input::vertical), .value = vertical},
        };
        // A nanosecond is taken off so that rounding in the summed frame times does not add a
        // frame at the end.
        const double end = world.headless.time().unscaledTime() + seconds - 1e-9;
        while (world.headless.time().unscaledTime() < end) {
            Frame(held);
        }
    }
    [[nodiscard]] Vector3 position() const { return body->transform().position(); }

    // Declared before the world, so it outlives the engine that was given it as a service.
    Input input;
    test::PhysicsSceneFixture world;
    GameObject* body = nullptr;
    FirstPersonController* controller = nullptr;
    Stamina* stamina = nullptr;
};

// From rest, the first second covers 0.5 * 3 * 1 = 1.5 units and ends at speed 3; the next adds 3
// more units, which makes 4.5.
TEST_F(Scenario_PlayerMovement, WalkingEasesToThreeUnitsASecondAndStandingStillStops)
{
    Hold(1.0, 0.0F, 1.0F);
    EXPECT_NEAR(controller->m_CurrentSpeed, 3.0F, 0.07F) << "3 units per second per second";
    EXPECT_NEAR(position().z, 1.5F, 0.15F);
    Hold(1.0, 0.0F, 1.0F);
    EXPECT_NEAR(position().z, 4.5F, 0.2F);
    EXPECT_NEAR(position().y, 1.0F, 0.05F) << "on the floor";
    const float stopped = position().z;
    Hold(1.0, 0.0F, 0.0F);
    EXPECT_NEAR(position().z, stopped, 1e-3F);
}

TEST_F(Scenario_PlayerMovement, SprintingLastsUntilTheMeterRunsDryThenThePlayerWalks)
{
    // Press and release arrive in one frame, yet the run flag is set afterwards: a tap starts the
    // sprint and no key has to be held.
    Frame({InputEvent::Key(KeyCode::LeftShift, true), InputEvent::Key(KeyCode::LeftShift, false)});
    ASSERT_TRUE(stamina->run);
    // Gaining 3 a second, the body needs 7 / 3 = 2.33 s to reach speed 7, so 2.5 s is just enough.
    Hold(2.5, 0.0F, 1.0F);
    EXPECT_NEAR(controller->m_CurrentSpeed, 7.0F, 0.1F);
    EXPECT_FALSE(controller->m_IsWalking);
    Hold(3.0, 0.0F, 1.0F);
    EXPECT_FALSE(controller->canrun) << "exhausted";
    EXPECT_TRUE(controller->m_IsWalking);
    Hold(1.5, 0.0F, 1.0F);
    EXPECT_NEAR(controller->m_CurrentSpeed, 3.0F, 0.07F) << "eased down from 7 in 1.33 s";
}

TEST_F(Scenario_PlayerMovement, AWallStopsTheBodyAndItSlidesAlongIt)
{
    // This is 1.5 units short of where the body stops. It covers them in about 1 s from rest and
    // pushes against the wall for the other 2 s.
    body->transform().SetPosition({0.0F, 1.0F, 18.0F});
    Hold(3.0, 0.0F, 1.0F);
    EXPECT_NEAR(position().z, 19.5F, 0.1F) << "radius 0.5 before the wall";
    const float x = position().x;
    Hold(1.0, 1.0F, 1.0F);
    EXPECT_GT(position().x, x + 1.0F) << "the diagonal push slides sideways";
    EXPECT_NEAR(position().z, 19.5F, 0.1F);
}

} // namespace
} // namespace facility
