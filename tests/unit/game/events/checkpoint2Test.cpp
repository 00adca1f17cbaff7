/*
 * Sends an entity or the player through the "checkpoint2" volume and checks what the first passage
 * sets off: one squad arrival, the hub's ntf_spawned flag, and the waking of offices events.
 * PlaceCheckpoint and PlaceOffices hang their rooms below the rig's map root, and each test then
 * moves a body to the origin to enter the volume. The waking depends on two things that the cases
 * vary separately: the state of the "room035" cell and whether the offices room still has its
 * trigger.
 */
#include "game/events/checkpoint2.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "game/events/Events.hpp"
#include "game/events/room035.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/unit/game/events/EventRig.hpp"

namespace facility {
namespace {

// The second checkpoint's volume at the origin, below the map root.
void PlaceCheckpoint(test::EventRig& rig)
{
    rig.build.Object("checkpoint2(Clone)").Tag("checkpoint2");
    rig.build.current().transform().SetParent(&rig.doors.mapRoot->transform());
    rig.build.Add<LevelObject>().room = true;
    rig.build.Child("Event");
    rig.Volume({4.0F, 4.0F, 4.0F});
    rig.build.Add<checkpoint2>();
}

// An offices room far along x, its event waiting below it; with `trigger` off its room trigger has rolled.
GameObject& PlaceOffices(test::EventRig& rig, float x, bool trigger)
{
    rig.build.Object("room2offices(Clone)").Tag("room2offices").At({x, 0.0F, 0.0F});
    GameObject& room = rig.build.current();
    room.transform().SetParent(&rig.doors.mapRoot->transform());
    rig.build.Add<Rooms>().roomName = "room2offices";
    rig.build.Child("Event").Inactive();
    GameObject& event = rig.build.current();
    if (trigger) {
        // Events belongs on the room and not on the event object, so the builder steps up first.
        // Without this component the room looks like one whose trigger is used up.
        rig.build.Up();
        rig.build.Add<Events>().Event = event;
    }
    return event;
}

TEST(RoomEvent_checkpoint2, WhatPassesFirstBringsTheSquadOnceAndTheFlagIsSetBeforeTheArrival)
{
    test::EventRig rig;
    PlaceCheckpoint(rig);
    GameObject& entity = rig.Body("173", "vyr173");
    rig.Step();

    rig.Put(entity, {0.0F, 0.0F, 0.0F});
    EXPECT_EQ(rig.squad->arrivals, 1) << "an entity passing through counts";
    // The squad records at its arrival whether the flag was already set. Reading ntf_spawned
    // afterwards, as the next check does, could not show the order.
    EXPECT_TRUE(rig.squad->flagSetFirst);
    EXPECT_TRUE(rig.doors.hub->ntf_spawned);

    // The volume is 4 units wide, so x = 50 is well outside it. The player then enters an empty
    // volume, and the count can only stay at 1 if the event remembers that it has fired.
    rig.Put(entity, {50.0F, 0.0F, 0.0F});
    rig.Put(*rig.player, {0.0F, 0.0F, 0.0F});
    EXPECT_EQ(rig.squad->arrivals, 1) << "no second announcement";
}

TEST(RoomEvent_checkpoint2, TheOfficesWakeOnlyOnceVYR035HasEscapedAndOnlyWhileTheirTriggerWaits)
{
    struct Case {
        const char* name;
        std::optional<int> cellState; // none: the map has no VYR-035 cell
        bool woken;
    };
    const Case cases[] = {
        {"no cell", std::nullopt, false},
        {"VYR-035 still held", 1, false},
        {"VYR-035 escaped", 2, true},
        {"VYR-035 long gone", 3, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh rig, because the checkpoint reacts only to the first passage.
        test::EventRig rig;
        PlaceCheckpoint(rig);
        if (c.cellState) {
            rig.build.Object("room035(Clone)").Tag("room035").At({0.0F, 0.0F, 80.0F});
            rig.build.current().transform().SetParent(&rig.doors.mapRoot->transform());
            rig.build.Add<LevelObject>().EventState = *c.cellState;
            rig.build.Child("Event").Inactive();
            rig.build.Add<room035>();
        }
        const GameObject& waiting = PlaceOffices(rig, 40.0F, true);
        // This room has no trigger in any case, so even with the cell at state 2 or 3 its event
        // must stay inactive.
        const GameObject& rolled = PlaceOffices(rig, 80.0F, false);
        rig.Step();

        rig.Put(*rig.player, {0.0F, 0.0F, 0.0F});

        EXPECT_EQ(waiting.activeSelf(), c.woken) << c.name;
        EXPECT_FALSE(rolled.activeSelf()) << c.name << ": a room whose trigger is gone is skipped";
    }
}

} // namespace
} // namespace facility
