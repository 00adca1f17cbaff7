// The joined second player's death screen: the game runs on behind it, its button reads "Respawn", and the
// respawn brings the player back above the host's body with the vitals cleared and the movement back, without
// dying again at the next tick of the vitals. Two whole games over the in-process network.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/PauseMenu.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/TwoGames.hpp"

namespace facility {
namespace {

constexpr int kPort = 7777;

class Scenario_ClientRespawn : public test::TwoGamesFixture {
protected:
    void HostAndJoin()
    {
        HostNewGame(kPort);
        ASSERT_FALSE(HasFatalFailure());
        JoinHost(
            kPort, [&] { return ClientPlays(); }, "the client's loading screen closes");
    }

    // The host's own body as one game sees it.
    static GameObject* HostBody(SceneManager& scenes)
    {
        for (NetworkObject* object : scenes.FindObjectsOfType<NetworkObject>(true)) {
            if (object->IsPlayerObject() && object->OwnerClientId() == kHostClientId) {
                return &object->gameObject();
            }
        }
        return nullptr;
    }
};

TEST_F(Scenario_ClientRespawn, TheJoinedPlayerRespawnsAboveTheHostAndStaysAlive)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 hostStands = host.With([&] { return HostBody(host.scenes())->transform().position(); });

    host.With([&] { host.scenes().FindObjectOfType<PauseMenu>(true)->gameObject().SetActive(true); });
    RunFrames(2);
    host.With([&] {
        EXPECT_EQ(host.scenes().time().timeScale(), 1.0F) << "two players: the pause does not stop the game";
        host.scenes().FindObjectOfType<PauseMenu>(true)->Resume();
    });

    client.With([&] { Health::instance->ChangeHealth(200.0F, "Torn apart."); });
    RunFrames(220);
    client.With([&] {
        SceneManager& scenes = client.scenes();
        auto* screen = scenes.FindObjectOfType<DieScreen>(true);
        ASSERT_TRUE(screen->isShowing());
        EXPECT_EQ(scenes.time().timeScale(), 1.0F) << "two players: the game runs on";
        GameObject* load = scenes.Find("DeathScreen/DS/Panel/LoadGame");
        EXPECT_TRUE(load->GetComponent<ui::Button>()->interactable);
        EXPECT_EQ(load->GetComponentInChildren<ui::Text>()->text, "Respawn");
    });
    RunFrames(5);
    client.With([&] {
        const GameObject* load = client.scenes().Find("DeathScreen/DS/Panel/LoadGame");
        EXPECT_EQ(load->GetComponentInChildren<ui::Text>()->text, "Respawn")
            << "the label's language key does not come back over it";
    });

    client.With([&] { client.scenes().FindObjectOfType<DieScreen>(true)->Load(); });
    RunFrames(60); // past the next ticks of the vitals and the death screen's 4 s would-be delay
    client.With([&] {
        SceneManager& scenes = client.scenes();
        Health& vitals = *Health::instance;
        EXPECT_FALSE(scenes.FindObjectOfType<DieScreen>(true)->isShowing());
        EXPECT_TRUE(scenes.FindObjectOfType<DieScreen>(true)->input->activeSelf());
        EXPECT_EQ(vitals.Bloodloss, 0.0F);
        EXPECT_EQ(vitals.Injuries, 0.0F);
        EXPECT_FALSE(vitals.dying());
        EXPECT_TRUE(vitals.GetComponent<FirstPersonController>()->enabled()) << "the player moves again";
        EXPECT_TRUE(vitals.GetComponent<CharacterController>()->enabled());
        EXPECT_NEAR(Distance(vitals.transform().position(), hostStands + Vector3(0.0F, 2.0F, 0.0F)), 0.0F, 2.5F)
            << "above the host's body, where a joining player stands";
    });
    const Vector3 hostAfter = host.With([&] { return HostBody(host.scenes())->transform().position(); });
    EXPECT_NEAR(Distance(hostAfter, hostStands), 0.0F, 0.5F) << "the host's body stays where it was";
    RunFrames(250);
    client.With(
        [&] { EXPECT_FALSE(client.scenes().FindObjectOfType<DieScreen>(true)->isShowing()) << "no second death"; });
}

} // namespace
} // namespace facility
