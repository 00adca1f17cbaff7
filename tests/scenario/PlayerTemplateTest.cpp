// The built-in player body "FPSController" as the game spawns it, on a floor of real physics: it walks, bleeds
// from a hit and dies, and the death screen follows 4 s after the fatal hit.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/Stamina.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"

namespace facility {
namespace {

class Scenario_PlayerTemplate : public testing::Test {
protected:
    void SetUp() override
    {
        LoadBuiltInContent(world.scenes(), world.headless.engine().components());
        if (HasFatalFailure()) {
            return;
        }
        world.headless.engine().services().Provide(input);
        GameObject& floor = world.scenes().CreateObject("Floor");
        floor.transform().SetPosition({0.0F, -0.5F, 0.0F});
        floor.AddComponent<BoxCollider>().SetSize({40.0F, 1.0F, 40.0F});

        const GameObject* body = world.scenes().FindTemplate("FPSController");
        ASSERT_NE(body, nullptr);
        player = &world.scenes().Instantiate(*body, {0.0F, 1.0F, 0.0F}, IdentityRotation());
        Frame();
    }

    void Frame(const std::vector<InputEvent>& events = {})
    {
        input.BeginFrame(events);
        world.headless.Step();
    }

    Input input;
    test::PhysicsSceneFixture world;
    GameObject* player = nullptr;
};

TEST_F(Scenario_PlayerTemplate, TheSpawnedBodyWalksBleedsAndDiesWithTheDeathScreen4SecondsLater)
{
    Health* health = Health::instance.Get();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(&health->gameObject(), player);
    ASSERT_NE(AnimTest::instance.Get(), nullptr);
    Stamina* stamina = world.scenes().FindObjectOfType<Stamina>();
    ASSERT_NE(stamina, nullptr);
    EXPECT_EQ(stamina->meters.size(), 20U);
    EXPECT_EQ(world.scenes().FindObjectOfType<Blink>()->meters.size(), 20U);

    auto* controller = player->GetComponent<FirstPersonController>();
    EXPECT_TRUE(controller->enabled()) << "the vitals switch the movement controller on";
    const InputEvent forward{.type = InputEventType::Axis, .text = std::string(Input::vertical), .value = 1.0F};
    for (int frame = 0; frame < 100; ++frame) {
        Frame({forward});
    }
    EXPECT_GT(player->transform().position().z, 3.0F);
    EXPECT_NEAR(player->transform().position().y, 1.0F, 0.1F);

    ScopedLogCapture log;
    health->ChangeHealth(40.0F, "");
    EXPECT_GE(health->Injuries, 4.0F);
    world.headless.RunUntil([&] { return health->dying(); }, 6000);
    ASSERT_TRUE(health->dying()) << "bleeding kills";
    world.headless.RunFor(3.9);
    EXPECT_FALSE(log.sink().Contains("DieScreen.Show: "));
    world.headless.RunFor(0.2);
    EXPECT_TRUE(log.sink().Contains("DieScreen.Show: "));
}

} // namespace
} // namespace facility
