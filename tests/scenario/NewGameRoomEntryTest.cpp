// Room entry in a new game of the seed "abc": once play has begun, the start room's entry volume has made it the
// room and zone the hub knows, marked it found, counted it once and asked for its music.
#include <gtest/gtest.h>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_NewGameRoomEntry : public test::GameAppFixture {
protected:
    // A new game from the command line, given its first tap by itself once the level stands.
    void SetUp() override
    {
        StartNewGameUntilPlay();
        if (HasFatalFailure()) {
            return;
        }
        hub = RoomTemplates::instance.Get();
        ASSERT_NE(hub, nullptr);
    }

    // The entry volume of the start room.
    [[nodiscard]] AmbienceRoom* StartVolume()
    {
        for (AmbienceRoom* volume : scenes().FindObjectsOfType<AmbienceRoom>()) {
            if (volume->roomName == "start") {
                return volume;
            }
        }
        return nullptr;
    }

    RoomTemplates* hub = nullptr;
};

TEST_F(Scenario_NewGameRoomEntry, ThePlayerInTheStartRoomIsInTheStartRoom)
{
    ASSERT_TRUE(RunUntil([&] { return hub->roomName == "start"; }, 50)) << "the room entry tells the hub";
    EXPECT_EQ(hub->roomsFounded, 1);
    EXPECT_EQ(hub->PlayerZone, 0) << "light containment, as the room's volume gives it";
    AmbienceRoom* volume = StartVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->entered);
    EXPECT_FALSE(volume->lo) << "the room's marker is released once the room is found";
    const auto* room = volume->gameObject().GetComponentInParent<LevelObject>();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->found);
    const auto* music = scenes().FindObjectOfType<Ambience>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->play, volume->sound);

    RunFor(2.0);
    EXPECT_EQ(hub->roomsFounded, 1) << "standing in the room counts it once";
}

} // namespace
} // namespace facility
