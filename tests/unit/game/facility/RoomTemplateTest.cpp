/*
 * Tests how a room runs its objects by id. RunID looks through the room's own list, runs the
 * objects that bear the id in list order, warns once about an id it cannot find, and cuts off a
 * chain that has become too deep. The tests count runs through Counter objects and count log lines
 * by a piece of their text.
 */
#include "game/facility/RoomTemplate.hpp"

#include <gtest/gtest.h>

#include "tests/unit/game/facility/ScriptedRoom.hpp"

namespace facility {
namespace {

using test::ScriptedRoom;

// Two teleport tools with the trigger's id: the crate ends where the later one in the list puts it.
TEST(CustomRoom_RunID, AnIdBorneByATriggerAndTwoToolsRunsAllThreeInListOrder)
{
    ScriptedRoom room;
    const SaveObject& crate = room.Object("crate", {0.0F, 0.0F, 0.0F});
    room.Object("first", {1.0F, 0.0F, 0.0F});
    room.Object("second", {2.0F, 0.0F, 0.0F});
    const SaveObject& trigger = room.Add("Trigger", "go", {"entry", "", "", ""}, {50.0F, 0.0F, 0.0F});
    const SaveObject& toFirst = room.Add("TELEPORTTOOL", "go", {"teleport", "crate", "first"});
    const SaveObject& toSecond = room.Add("TELEPORTTOOL", "go", {"teleport", "crate", "second"});

    room.room->RunID("go");
    EXPECT_TRUE(trigger.activated) << "a trigger's run only sets its flag";
    EXPECT_TRUE(toFirst.activated);
    EXPECT_TRUE(toSecond.activated);
    EXPECT_EQ(crate.transform().position(), Vector3(2.0F, 0.0F, 0.0F));
    // Messages about an unknown id put it in quotation marks, so a count of zero for the mark
    // alone covers any id.
    EXPECT_EQ(room.Warnings("\""), 0);
}

TEST(CustomRoom_RunID, IdsAreLookedUpInTheRoomsOwnListOnly)
{
    ScriptedRoom room;
    const SaveObject& here = room.Counter("hit");
    GameObject& other = room.scenes().CreateObject("other room");
    auto& otherRoom = other.AddComponent<RoomTemplate>();
    GameObject& there = room.scenes().CreateObject("hit", &other.transform());
    // Set up by hand, with its room in rt and its own entry in that room's list, because the
    // helpers add objects to the first room.
    auto& counter = there.AddComponent<SaveObject>();
    counter.rt = &otherRoom;
    counter.ObjectID = "hit";
    counter.type = "SOUNDTOOL";
    counter.settings = {"count", "", "false"};
    otherRoom.objects.emplace_back(&counter);

    otherRoom.RunID("hit");
    EXPECT_EQ(ScriptedRoom::Runs(here), 0U);
    EXPECT_EQ(ScriptedRoom::Runs(counter), 1U);
}

TEST(CustomRoom_RunID, AnIdNoObjectBearsRunsNothingAndIsLoggedOnce)
{
    ScriptedRoom room;
    room.Counter("hit");
    room.room->RunID("nobody");
    room.room->RunID("nobody");
    EXPECT_EQ(room.Warnings("\"nobody\""), 1);
    room.room->RunID("");
    // The empty id is reported separately; the warning already given for "nobody" does not silence
    // it.
    EXPECT_EQ(room.Warnings("\"\""), 1);
}

// A multi-tool that runs its own id would run until the stack runs out.
TEST(CustomRoom_RunID, AChainThatRunsItselfStopsWithALogLine)
{
    ScriptedRoom room;
    const SaveObject& hit = room.Counter("hit");
    // "hit" comes before "loop", so it runs once on each level before the chain goes deeper.
    room.Add("MULTITOOL", "loop", {"multi", "", "hit", "loop"});
    room.room->RunID("loop");
    // The first run of "loop" takes one level itself. With a limit of 4, for example, "hit" would
    // run on levels 2, 3 and 4, which is three times.
    EXPECT_EQ(ScriptedRoom::Runs(hit), static_cast<std::size_t>(RoomTemplate::MaxRunDepth - 1));
    EXPECT_EQ(room.Warnings("the chain stops here"), 1);
    room.room->RunID("loop");
    EXPECT_EQ(room.Warnings("the chain stops here"), 1);
}

} // namespace
} // namespace facility
