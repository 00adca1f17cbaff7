// A new game of the seed "abc": the player enters a room of the entrance zone, the squad arrives with its
// announcement, the public-address line follows 100 s later, and a member that sees the VYR-173 entity boxes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/common/GameValues.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_SquadArrival : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        if (HasFatalFailure()) {
            return;
        }
        hub = RoomTemplates::instance.Get();
        ASSERT_NE(hub, nullptr);
    }

    // The seconds of game time at which each clip was started with Play.
    [[nodiscard]] std::vector<double> PlayTimes(const std::string& clip)
    {
        std::vector<double> times;
        const auto& recorder = dynamic_cast<const NullAudioService&>(scenes().services().Get<AudioService>());
        for (const AudioCall& call : recorder.CallsOf(AudioOp::Play)) {
            if (call.clip == clip) {
                times.push_back(call.time);
            }
        }
        return times;
    }

    // The name of a placed room whose entry volume is of the entrance zone.
    [[nodiscard]] std::string EntranceZoneRoom()
    {
        for (AmbienceRoom* volume : scenes().FindObjectsOfType<AmbienceRoom>(true)) {
            const auto* room = volume->gameObject().GetComponentInParent<Rooms>();
            if (volume->zone == AmbienceRoom::SquadZone && room != nullptr) {
                return room->roomName;
            }
        }
        return {};
    }

    RoomTemplates* hub = nullptr;
};

TEST_F(Scenario_SquadArrival, EnteringTheEntranceZoneBringsTheSquadThatAnnouncesAndBoxesTheStatue)
{
    Health::notarget = true;
    std::vector<NTFAI_improved*> squad = scenes().FindObjectsOfType<NTFAI_improved>(true);
    ASSERT_EQ(squad.size(), 3U);
    for (const NTFAI_improved* member : squad) {
        EXPECT_FALSE(member->enabled()) << "off until the squad arrives";
    }
    const std::string entrance = EntranceZoneRoom();
    ASSERT_FALSE(entrance.empty()) << "the level has a room of the entrance zone";

    const double entered = app->engine().time().time();
    ASSERT_TRUE(VisitRoom(scenes(), entrance, 0.0F).ok());
    ASSERT_TRUE(RunUntil([&] { return hub->ntf_spawned; }, 50)) << "the room's entry volume calls the squad";
    for (const NTFAI_improved* member : squad) {
        EXPECT_TRUE(member->enabled());
    }
    EXPECT_EQ(PlayTimes("Announc").size(), 1U) << "the arrival announcement on the hub's squad source";

    // The statue stands in front of the first member, frozen so that it waits there.
    NTFAI_improved& member = *squad.front();
    auto* statue = scenes().FindObjectOfType<VYR173AI>(true);
    ASSERT_NE(statue, nullptr);
    RunFor(1.0);
    statue->canMove = false;
    statue->transform().SetPosition(member.transform().position() + member.transform().forward() * 6.0F);

    RunFor(101.0 - (app->engine().time().time() - entered));
    const std::vector<double> first = PlayTimes("AnnouncAfter1");
    ASSERT_EQ(first.size(), 1U);
    EXPECT_NEAR(first.front() - entered, 100.0, 1.0);

    ASSERT_TRUE(RunUntil([&] { return statue->captured; }, 6000)) << "a member that saw it boxes it";
    EXPECT_TRUE(statue->ntf);
    EXPECT_FALSE(PlayTimes("Announc173Contain").empty());
    Health::notarget = false;
}

} // namespace
} // namespace facility
