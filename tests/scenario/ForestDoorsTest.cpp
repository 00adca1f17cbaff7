// The way into the VYR-860 forest and back in a whole new game: the wooden door of "room860" takes a player who
// holds the VYR-860 item to the forest door at the end nearer the side of the door they stood on, and each forest
// door leads back to the exit point on its own side of the room.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

constexpr int VYR860Item = -1;
// Frames for the body to settle where it was put.
constexpr int SettleFrames = 5;

class Scenario_ForestDoors : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        if (HasFatalFailure()) {
            return;
        }
        player = scenes().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        const auto* generator = scenes().FindObjectOfType<MapGenerator>(true);
        ASSERT_NE(generator, nullptr);
        for (const Handle<Rooms>& room : generator->spawnedRooms) {
            if (room && room->roomName == "room860") {
                forestRoom = &room->gameObject();
            }
        }
        ASSERT_NE(forestRoom, nullptr) << "every facility has the forest room";
    }

    [[nodiscard]] Vector3 PositionOf(const char* name)
    {
        const GameObject* found = scenes().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? found->transform().position() : Vector3(0.0F);
    }

    // The player's use of a door while holding the VYR-860 item.
    void UseWithTheItem(DoorScript& door)
    {
        RoomTemplates::instance->UseKeyCard = VYR860Item;
        door.UseDoor(false, false);
        RunUntil([] { return false; }, SettleFrames);
    }

    [[nodiscard]] float DistanceAlongTheFloor(const Vector3& to) const
    {
        const Vector3 at = player->transform().position();
        return glm::distance(Vector3(at.x, 0.0F, at.z), Vector3(to.x, 0.0F, to.z));
    }

    GameObject* player = nullptr;
    GameObject* forestRoom = nullptr;
};

TEST_F(Scenario_ForestDoors, TheWoodenDoorLeadsToTheForestEndOfItsSideAndEachForestDoorBackToItsOwnSide)
{
    struct Case {
        const char* name;
        const char* standAt;
        const char* arriveAt;
        int forestDoorKey;
    };
    const Case cases[] = {
        {"from the first exit's side", "VYR860Exit1", "VYR860SpawnPoint1", 2},
        {"from the second exit's side", "VYR860Exit2", "VYR860SpawnPoint2", 3},
    };
    forestRoom->SetActive(true);
    DoorScript* entrance = nullptr;
    for (DoorScript* door : forestRoom->GetComponentsInChildren<DoorScript>(true)) {
        entrance = door->vyr860door && door->key == 1 ? door : entrance;
    }
    ASSERT_NE(entrance, nullptr) << "the forest room's wooden door";
    RoomTemplates& hub = *RoomTemplates::instance.Get();
    // Standing before it puts its button under the player's hand, so a tap uses it.
    const Transform& front = entrance->transform();
    player->transform().SetPosition(front.position() + front.rotation() * Vector3(0.0F, 0.0F, 1.0F));
    RunUntil([] { return false; }, SettleFrames);
    const GameObject* underHand = hub.usehand.Get();
    ASSERT_NE(underHand, nullptr);
    EXPECT_EQ(underHand->transform().parent(), &entrance->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 exit = PositionOf(c.standAt);
        player->transform().SetPosition(exit);
        UseWithTheItem(*entrance);
        EXPECT_LT(DistanceAlongTheFloor(PositionOf(c.arriveAt)), 0.5F) << "the player is in the forest";
        EXPECT_EQ(hub.roomName, "VYR860");

        // The door the player arrived at is the forest door their spawn point stands in.
        const GameObject* arrival = scenes().Find(c.arriveAt);
        ASSERT_NE(arrival, nullptr);
        DoorScript* forestDoor = arrival->transform().parent()->gameObject().GetComponentInChildren<DoorScript>();
        ASSERT_NE(forestDoor, nullptr);
        EXPECT_TRUE(forestDoor->vyr860door);
        EXPECT_EQ(forestDoor->key, c.forestDoorKey);

        forestRoom->SetActive(false);
        UseWithTheItem(*forestDoor);
        EXPECT_LT(DistanceAlongTheFloor(exit), 0.5F) << "back on the side the player came from";
        EXPECT_EQ(hub.roomName, "room860");
        EXPECT_TRUE(forestRoom->activeSelf()) << "the way back shows the forest room again";
        EXPECT_FALSE(forestDoor->opened) << "a forest door never opens";
    }
}

} // namespace
} // namespace facility
