// The elevators of a whole new game: the ride from the "exit1" room up to the Gate B surface, where the finale's
// arrival takes over, and the lifts of the tunnel room, which find their lower floors in the generated maze.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/events/EXIT1ElevatorTrigger.hpp"
#include "game/events/GateBAreaContent.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Elevator.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// The body's centre stands this high over its feet.
constexpr float Standing = 0.95F;

class Scenario_Elevator : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        ASSERT_FALSE(HasFatalFailure());
        HoldTheStatueStill();
        player = FindLocalPlayer(scenes());
        ASSERT_NE(player, nullptr);
    }

    [[nodiscard]] GameObject* PlacedRoom(const std::string& name)
    {
        const MapGenerator* generator = scenes().FindObjectOfType<MapGenerator>(true);
        for (const Handle<Rooms>& room :
             generator != nullptr ? generator->spawnedRooms : std::vector<Handle<Rooms>>{}) {
            if (room && room->roomName == name) {
                return &room->gameObject();
            }
        }
        return nullptr;
    }

    // Stands the body there and lets the fixed steps deliver the contacts.
    void Put(const Vector3& at)
    {
        player->transform().SetPosition(at);
        RunFor(0.2);
    }
    // The hub's tap on the button under the hand, which must be the door's `button`.
    void Tap(const DoorScript& door, const char* button)
    {
        RoomTemplates* hub = RoomTemplates::instance.Get();
        ASSERT_NE(hub, nullptr);
        ASSERT_EQ(hub->usehand.Get(), &door.transform().Find(button)->gameObject()) << button;
        hub->Tap();
    }

    GameObject* player = nullptr;
};

TEST_F(Scenario_Elevator, ThePlayerInTheExitRoomRidesUpToGateBAndTheFinaleTakesOver)
{
    GameObject* room = PlacedRoom("exit1");
    ASSERT_NE(room, nullptr);
    // As the console's teleport does: the culling had switched the far room off.
    room->SetActive(true);
    const Elevator* elevator = room->transform().Find("Elevator")->gameObject().GetComponent<Elevator>();
    const Transform& at = room->transform();
    // At the outer button, which opens the cabin standing there, then in the cabin at its inner button.
    Put(at.TransformPoint({4.0F, Standing, 2.5F}));
    Tap(*elevator->door1, "Button1");
    RunFor(1.6);
    EXPECT_TRUE(elevator->door1->opened);
    Put(at.TransformPoint({8.0F, Standing, 1.5F}));
    Tap(*elevator->door1, "Button2");
    RunFor(8.5);

    const float surface = room->transform().position().y + GateBAreaContent::SurfaceHeight;
    EXPECT_GT(player->transform().position().y, surface) << "carried up";
    EXPECT_EQ(elevator->i(), 2);
    EXPECT_EQ(scenes().FindObjectOfType<EXIT1ElevatorTrigger>(true), nullptr)
        << "the arrival volume took the player in and removed itself";
    EXPECT_EQ(PlacedRoom("start"), nullptr) << "the arrival tore the facility down to the gate area";
}

TEST_F(Scenario_Elevator, TheTunnelLiftsFindTheirLowerFloorsInTheMazeAndCarryThePlayerDown)
{
    GameObject* room = PlacedRoom("room2tunnel");
    ASSERT_NE(room, nullptr);
    room->SetActive(true);
    Put(room->transform().TransformPoint({0.0F, Standing, 0.0F}));
    RunFor(3.5);
    const auto lifts = room->GetComponentsInChildren<Elevator>(true);
    ASSERT_EQ(lifts.size(), 2U);
    for (Elevator* lift : lifts) {
        SCOPED_TRACE(lift->gameObject().name());
        EXPECT_TRUE(lift->mt);
        ASSERT_TRUE(lift->point2) << "the lookup found ElevatorDownFloor" << lift->p1;
        EXPECT_EQ(lift->point2->name(), "2");
        EXPECT_LT(lift->point2->position().y, room->transform().position().y - 5.0F) << "down in the maze";
        ASSERT_TRUE(lift->door2);
        EXPECT_EQ(lift->door2->elev.Get(), &lift->gameObject());
        EXPECT_EQ(lift->mtCollider->center(), lift->point2->localPosition());
    }

    Elevator& lift = *lifts.front();
    const Vector3 offset = lift.point1->rotation() * Vector3(-0.2F, Standing, 0.7F);
    Put(lift.point1->position() + offset);
    Tap(*lift.door1, "Button2");
    RunFor(8.5);
    EXPECT_LT(Distance(player->transform().position(), lift.point2->position() + offset), 0.3F) << "carried down";
    EXPECT_TRUE(lift.door2->opened);
    EXPECT_EQ(lift.i(), 2);
}

} // namespace
} // namespace facility
