// The Gate B finale in a new game of the seed "abc", whose level holds the Gate B room "exit1" and the warhead room
// "room2nuke": the warhead lever put, the player placed at the top of the Gate B elevator and walked through the
// approach volumes, and the run ends on the ending the lever chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "game/events/GateBAreaContent.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_GateB : public test::GameAppFixture {
protected:
    // Puts the warhead lever and walks the player from the elevator's top into the start volume; the ending clip
    // the end screen then plays.
    std::string PlayTheFinale(bool armed)
    {
        StartNewGameUntilPlay();
        const GameObject* root = DoorNeighbours::MapRoot(scenes());
        EXPECT_NE(root, nullptr);
        if (root == nullptr) {
            return "";
        }
        room2nuclear* warheads = root->GetComponentInChildren<room2nuclear>(true);
        EXPECT_NE(warheads, nullptr) << "the level has its warhead room";
        Rooms* gate = nullptr;
        for (Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
            gate = room->roomName == "exit1" ? room : gate;
        }
        EXPECT_NE(gate, nullptr) << "the level has its Gate B room";
        if (warheads == nullptr || gate == nullptr) {
            return "";
        }
        warheads->ChangeState(armed, false);
        GameObject& player = *FindLocalPlayer(scenes());
        player.GetComponent<Health>()->godmode = true;
        // Shown as the console's teleport shows a room that the culling switched off.
        gate->gameObject().SetActive(true);
        const Transform& area = *gate->transform().Find(GateBAreaContent::Area);
        for (const float z : {-1.5F, 5.5F, 7.5F}) {
            player.transform().SetPosition(area.TransformPoint({0.0F, 0.95F, z}));
            RunFor(0.2);
        }
        EndScreen& screen = *scenes().FindObjectOfType<EndScreen>(true);
        EXPECT_TRUE(RunUntil([&] { return screen.isShowing(); }, 6000)) << "the run ends";
        RunFor(2.1);
        auto* audio = dynamic_cast<NullAudioService*>(scenes().services().Find<AudioService>());
        std::string ending;
        for (const AudioCall& call : audio->calls()) {
            if (call.id == screen.endSound->sourceId() && call.op == AudioOp::PlayOneShot) {
                ending = call.clip;
            }
        }
        return ending;
    }
};

TEST_F(Scenario_GateB, WithTheWarheadsArmedTheDetonationEndsTheRunOnEndingThree)
{
    EXPECT_EQ(PlayTheFinale(true), "EndingB2");
}

TEST_F(Scenario_GateB, WithTheWarheadsOffTheSquadEndsTheRunOnEndingTwo) { EXPECT_EQ(PlayTheFinale(false), "EndingB3"); }

} // namespace
} // namespace facility
