// The room events on the built-in room templates, in the game scene "GRID_Generation" opened without a hand-over
// record: rooms placed as the level builders place them, then saved and restored through the saved-game service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/events/Events.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/events/room2servers.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/scenario/GameSceneFixture.hpp"

namespace facility {
namespace {

// Works room events through their triggers and levers, and checks the objects in the room together
// with the EventState that its LevelObject carries. Each test opens the scene, places its rooms
// and steps a frame so that they start before anything acts on them. Two tests then go through
// SaveAndRestore and look their rooms up again with Room, because a restore clears the saved
// objects and builds new ones: references taken before it must not be used after it. The server
// room test stays in the live scene and runs the room's scripted scene to its end before it pulls
// the levers.
class Scenario_RoomEvents : public test::GameSceneFixture {
protected:
    // Saves, then restores what was saved, and steps until the restored objects have started.
    void SaveAndRestore()
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(saves->SaveGame("events"));
        Result<LevelSaveable> record = ReadLevelFile(data.path() / "saves" / "events.sav");
        ASSERT_TRUE(record.ok()) << record.error();
        saves->LoadLevel(*record);
        // LoadLevel only begins the restore: its stages come after RestoreWait, and the tenth of a
        // second on top carries the run past that moment.
        RunFor(SaveLoad::RestoreWait + 0.1);
        app->Step();
        app->Step();
    }

    // The first room of that name wins, switched-off ones included, and null means that none
    // stands. The tests place a single room per name, so the answer is unambiguous.
    [[nodiscard]] GameObject* Room(const std::string& name)
    {
        for (Rooms* room : scenes().FindObjectsOfType<Rooms>(true)) {
            if (room->roomName == name) {
                return &room->gameObject();
            }
        }
        return nullptr;
    }
};

TEST_F(Scenario_RoomEvents, ARestoreBringsASwitchedOnEventBackOnAndRollsAFailedOneAgain)
{
    OpenGameScene();
    GameObject& offices = Place("room2offices", {0.0F, 0.0F, 41.0F});
    GameObject& checkpoint = Place("checkpoint1", {0.0F, 0.0F, 0.0F});
    app->Step();
    // The offices' roll fails as a roll does: the trigger goes and the event stays off.
    scenes().Destroy(*offices.GetComponent<Events>());
    // The trigger is fired directly instead of waiting for a roll. The two frames after it give
    // the switched-on event time to run and to write its state.
    checkpoint.GetComponentInChildren<Events>(true)->ActivateEventTrigger();
    app->Step();
    app->Step();
    // Needed before the save: the 1 expected after the restore proves something only if a 1 was
    // there to be written.
    ASSERT_EQ(checkpoint.GetComponent<LevelObject>()->EventState, 1) << "the checkpoint's event ran";

    SaveAndRestore();

    // The references offices and checkpoint belong to the cleared level, so both rooms are fetched
    // anew.
    GameObject* restoredCheckpoint = Room("checkpoint1");
    GameObject* restoredOffices = Room("room2offices");
    ASSERT_NE(restoredCheckpoint, nullptr);
    ASSERT_NE(restoredOffices, nullptr);
    const LevelObject& checkpointLevel = *restoredCheckpoint->GetComponent<LevelObject>();
    EXPECT_EQ(checkpointLevel.EventState, 1);
    ASSERT_NE(checkpointLevel.Event.Get(), nullptr);
    EXPECT_TRUE(checkpointLevel.Event->activeSelf()) << "saved on, restored on";
    EXPECT_EQ(restoredCheckpoint->transform().Find("Event/VYR1048"), nullptr) << "the played wave shows no figure";

    // The trigger was destroyed before the save, yet it is expected here: the restored room is
    // built from its template, which brings its own Events.
    Events* again = restoredOffices->GetComponent<Events>();
    ASSERT_NE(again, nullptr) << "the room comes back with its trigger";
    const GameObject* event = restoredOffices->GetComponent<LevelObject>()->Event.Get();
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->activeSelf());
    // With type at 1.0 the roll is expected to succeed, so the outcome can be asserted instead of
    // being left to chance.
    again->type = 1.0F;
    again->ActivateEventTrigger();
    EXPECT_TRUE(event->activeSelf()) << "and rolls again";
}

TEST_F(Scenario_RoomEvents, TheWarheadRoomArmsFromItsLeverAndARestorePutsTheLeverBack)
{
    OpenGameScene();
    GameObject& room = Place("room2nuke");
    app->Step();
    auto& warheads = *room.GetComponentInChildren<room2nuclear>(true);
    ASSERT_NE(warheads.AWLever.Get(), nullptr);
    ASSERT_NE(warheads.OWLever.Get(), nullptr);
    EXPECT_EQ(warheads.AWLever->rotationX, -90.0F) << "the room starts disarmed";
    // Use turns the lever at once, but AWEnabled follows only when the room next checks its
    // levers. That check comes 5 s after the room starts, so 5.2 s runs just past it.
    warheads.AWLever->Use();
    RunFor(5.2);
    EXPECT_TRUE(warheads.AWEnabled) << "the pull counts at the check 5 s after the room starts";
    // The second lever was left alone; its flag staying false shows that one pull does not arm
    // both.
    EXPECT_FALSE(warheads.OWEnabled);

    SaveAndRestore();

    const GameObject* restored = Room("room2nuke");
    ASSERT_NE(restored, nullptr);
    const auto& back = *restored->GetComponentInChildren<room2nuclear>(true);
    // Flag and lever have to agree after the restore: the pulled lever stands at 90 with its flag
    // on, the untouched one at its starting -90.
    EXPECT_TRUE(back.AWEnabled);
    EXPECT_EQ(back.AWLever->rotationX, 90.0F);
    EXPECT_EQ(back.OWLever->rotationX, -90.0F);
}

TEST_F(Scenario_RoomEvents, TheServerRoomsSceneLeavesOneVYR096AndItsDoorsWorkOnlyAtTheRightLevers)
{
    OpenGameScene();
    // Another VYR096 stands 60 units away before the room's scene runs, so the count of one
    // expected afterwards also covers a level that already had one.
    Place("096", {60.0F, 0.0F, 0.0F});
    GameObject& room = Place("room2servers");
    app->Step();
    auto& servers = *room.GetComponentInChildren<room2servers>(true);
    ASSERT_EQ(servers.doors.size(), 2U);
    RunFor(29.2);

    // The reference stays good for the whole test, since nothing is restored here; the check after
    // the last lever reads the new state through it.
    const LevelObject& level = *room.GetComponent<LevelObject>();
    EXPECT_EQ(level.EventState, room2servers::SceneOver);
    // Asked for without the switched-off ones: the one left must be active and stand exactly on
    // the guard's second waypoint.
    const std::vector<VYR096AI*> live = scenes().FindObjectsOfType<VYR096AI>();
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live.front()->transform().position(), servers.guardWayPoint2->transform().position());
    for (const Handle<DoorScript>& door : servers.doors) {
        EXPECT_TRUE(door->opened);
    }

    // The order matters to the checks: generator and fuel pump together switch generatorSouce on,
    // and the power lever, pulled last, moves the room from SceneOver to DoorsPowered.
    servers.generatorLever->Use();
    servers.fuelPumpLever->Use();
    EXPECT_TRUE(servers.generatorSouce->activeSelf());
    servers.powerLever->Use();
    EXPECT_EQ(level.EventState, room2servers::DoorsPowered);
    for (const Handle<DoorScript>& door : servers.doors) {
        // A button works the door its handle names, so each button below a door has to name that
        // same door once the power is on.
        for (const testhand* button : door->gameObject().GetComponentsInChildren<testhand>(true)) {
            EXPECT_EQ(button->door.Get(), door.Get());
        }
    }
}

} // namespace
} // namespace facility
