// The built-in player body "FPSController" as the game spawns it, on a floor of real physics: it walks, bleeds
// from a hit and dies, and the death screen follows 4 s after the fatal hit; its controllers stay off while the
// game start holds them; the pocket dimension wakes its rigid body; and a second player's copy on the host is
// never moved by the host's controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/input/Input.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/Stamina.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/unit/game/player/PlayerPartDoubles.hpp"

namespace facility {
namespace {

const InputEvent Forward{.type = InputEventType::Axis, .text = std::string(Input::vertical), .value = 1.0F};

// The built-in content on a floor of 40 by 40 at height 0, with the controls fed frame by frame.
struct BodyWorld {
    BodyWorld()
    {
        LoadBuiltInContent(world.scenes(), world.headless.engine().components());
        world.headless.engine().services().Provide(input);
        GameObject& floor = world.scenes().CreateObject("Floor");
        floor.transform().SetPosition({0.0F, -0.5F, 0.0F});
        floor.AddComponent<BoxCollider>().SetSize({40.0F, 1.0F, 40.0F});
    }

    // A body made from the template, as the spawner makes it; it starts in the next frame.
    GameObject& Spawn(const Vector3& at)
    {
        const GameObject* body = world.scenes().FindTemplate("FPSController");
        EXPECT_NE(body, nullptr);
        return world.scenes().Instantiate(*body, at, IdentityRotation());
    }

    void Frame(const std::vector<InputEvent>& events = {})
    {
        input.BeginFrame(events);
        world.headless.Step();
    }
    void Frames(int count, const std::vector<InputEvent>& events = {})
    {
        for (int frame = 0; frame < count; ++frame) {
            Frame(events);
        }
    }

    Input input;
    test::PhysicsSceneFixture world;
};

class Scenario_PlayerTemplate : public testing::Test {
protected:
    void SetUp() override
    {
        if (HasFatalFailure()) {
            return;
        }
        player = &body.Spawn({0.0F, 1.0F, 0.0F});
        body.Frame();
    }

    BodyWorld body;
    SceneManager& scenes = body.world.scenes();
    GameObject* player = nullptr;
};

TEST_F(Scenario_PlayerTemplate, TheSpawnedBodyWalksBleedsAndDiesWithTheDeathScreen4SecondsLater)
{
    Health* health = Health::instance.Get();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(&health->gameObject(), player);
    EXPECT_EQ(FindLocalPlayer(scenes), player);
    ASSERT_NE(AnimTest::instance.Get(), nullptr);
    Stamina* stamina = scenes.FindObjectOfType<Stamina>();
    ASSERT_NE(stamina, nullptr);
    EXPECT_EQ(stamina->meters.size(), 20U);
    EXPECT_EQ(scenes.FindObjectOfType<Blink>()->meters.size(), 20U);
    auto& screen = scenes.CreateObject("DieScreen").AddComponent<test::RecordingDeathScreen>();

    auto* controller = player->GetComponent<FirstPersonController>();
    EXPECT_TRUE(controller->enabled()) << "the vitals switch the movement controller on";
    body.Frames(100, {Forward});
    EXPECT_GT(player->transform().position().z, 3.0F);
    EXPECT_NEAR(player->transform().position().y, 1.0F, 0.1F);

    health->ChangeHealth(40.0F, "");
    EXPECT_GE(health->Injuries, 4.0F);
    body.world.headless.RunUntil([&] { return health->dying(); }, 6000);
    ASSERT_TRUE(health->dying()) << "bleeding kills";
    body.world.headless.RunFor(3.9);
    EXPECT_TRUE(screen.shown.empty());
    body.world.headless.RunFor(0.2);
    EXPECT_EQ(screen.shown, std::vector<std::string>{""}) << "a death by bleeding shows an empty message";
}

// The transfer ends with the body's rigid body woken, 5.5 s after it began, at the pocket dimension's area.
TEST_F(Scenario_PlayerTemplate, TheTransferIntoThePocketDimensionWakesTheBody)
{
    scenes.CreateObject("room2pd").transform().SetPosition({10.0F, 0.0F, 10.0F});
    auto& rigid = player->AddComponent<Rigidbody>();
    rigid.SetUseGravity(false);
    rigid.FreezeAll(true);
    body.Frame();
    rigid.Sleep();
    ASSERT_TRUE(rigid.IsSleeping());

    Health::instance->TeleportToPDNoAnim("");
    EXPECT_EQ(player->transform().position(), Vector3(10.0F, 1.6F, 10.0F));
    body.world.headless.RunFor(5.4);
    rigid.Sleep();
    ASSERT_TRUE(rigid.IsSleeping());
    body.world.headless.RunFor(0.2);
    EXPECT_FALSE(rigid.IsSleeping());
}

// The spawner switches the controllers off in the frame that makes the body, before the body starts; the start of
// the vitals must not switch them back on while the loading screen waits for the first tap.
TEST(Scenario_PlayerSpawn, ControllersSwitchedOffAtTheSpawnStayOffUntilPlayStarts)
{
    BodyWorld body;
    GameObject& player = body.Spawn({0.0F, 1.0F, 0.0F});
    PlayerBody* controls = player.GetComponent<PlayerBody>();
    ASSERT_NE(controls, nullptr);
    controls->SetCharacterControllerEnabled(false);
    controls->SetMovementEnabled(false);

    body.Frames(50, {Forward});
    ASSERT_EQ(Health::instance.Get(), player.GetComponent<Health>()) << "the body started";
    EXPECT_FALSE(player.GetComponent<FirstPersonController>()->enabled());
    EXPECT_FALSE(player.GetComponent<CharacterController>()->enabled());
    EXPECT_NEAR(player.transform().position().z, 0.0F, 1e-4F) << "holding forward moves nothing before the tap";

    controls->SetCharacterControllerEnabled(true);
    controls->SetMovementEnabled(true);
    body.Frames(50, {Forward});
    EXPECT_GT(player.transform().position().z, 1.0F) << "the first tap gives the player control";
}

// The host spawns a body of its own and one for the joined client; only its own follows its controls.
TEST(Scenario_PlayerSpawn, TheHostsControlsNeverMoveTheSecondPlayersCopy)
{
    constexpr std::uint16_t port = 7777;
    const auto network = std::make_shared<LoopbackNetwork>();
    BodyWorld host;
    BodyWorld guest;
    NetworkModule hostNet{host.world.scenes(), std::make_unique<LoopbackTransport>(network)};
    NetworkModule guestNet{guest.world.scenes(), std::make_unique<LoopbackTransport>(network)};
    host.world.headless.engine().AddHooks(hostNet);
    guest.world.headless.engine().AddHooks(guestNet);
    ASSERT_TRUE(hostNet.StartHost(port));
    ASSERT_TRUE(guestNet.StartClient("127.0.0.1", port));
    for (int frame = 0; frame < 4 && !guestNet.IsClient(); ++frame) {
        host.Frame();
        guest.Frame();
    }
    ASSERT_TRUE(guestNet.IsClient());

    GameObject& own = host.Spawn({-5.0F, 1.0F, 0.0F});
    ASSERT_TRUE(own.GetComponent<NetworkObject>()->SpawnAsPlayerObject(kHostClientId));
    GameObject& copy = host.Spawn({5.0F, 1.0F, 0.0F});
    ASSERT_TRUE(copy.GetComponent<NetworkObject>()->SpawnAsPlayerObject(1));
    EXPECT_TRUE(IsLocalPlayer(own));
    EXPECT_FALSE(IsLocalPlayer(copy));

    host.Frames(60, {Forward});
    EXPECT_GT(own.transform().position().z, 2.0F);
    EXPECT_NEAR(copy.transform().position().z, 0.0F, 1e-4F) << "the copy moves only by its owner's poses";
    EXPECT_EQ(FindLocalPlayer(host.world.scenes()), &own);
    // The figure the other player sees of a body shows on the copy only.
    EXPECT_FALSE(own.transform().Find("OtherBody")->gameObject().activeSelf());
    EXPECT_TRUE(copy.transform().Find("OtherBody")->gameObject().activeSelf());

    host.world.headless.engine().RemoveHooks(hostNet);
    guest.world.headless.engine().RemoveHooks(guestNet);
}

} // namespace
} // namespace facility
