/*
 * Exercises the placing of fixed room names into per-shape slot lists, where an empty string is a
 * free slot. The zones share one list back to back, so a zone's first slot is the sum of the
 * counts of the zones before it, and many expected slots here follow from that sum. SetRoom is
 * tested by itself on small lists; Write then runs over whole layouts with chosen counts and one
 * scripted draw, and its results are read from the slots and the log. WarnUnplaced is checked
 * separately, from a list of placed names.
 */
#include "game/facility/ForcedRoomTable.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

// Gives the list of each shape maxRooms free slots, the sizing that
// LayoutGenerator::ComputeMaxRooms does for a generated layout, so rooms can be placed without
// running that generator.
FacilityLayout LayoutWithSlots(int maxRooms)
{
    FacilityLayout layout;
    layout.MaxRooms = maxRooms;
    for (auto& slots : layout.MapRoom) {
        slots.assign(static_cast<std::size_t>(maxRooms), std::string());
    }
    return layout;
}

bool Logged(const FacilityLayout& layout, const std::string& line)
{
    return std::find(layout.log.begin(), layout.log.end(), line) != layout.log.end();
}

std::vector<std::string> Slots(const FacilityLayout& layout, int shape, int count)
{
    const auto& slots = layout.MapRoom.at(shape);
    // count must not exceed the list's length, since the iterator addition is unchecked.
    return {slots.begin(), slots.begin() + count};
}

TEST(Layout_ForcedRooms, SetRoomSearchesFromItsPositionThenFromTheSlotAfterMinPos)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int pos;
        int min_pos;
        int max_pos;
        bool placed;
        std::vector<std::string> after;
        const char* log;
    };
    // In the third row slots 2 and 3 are taken, so the search starts again at 0 + 1 and fills slot
    // 1. In the fourth the free slot 0 is min_pos itself, so nothing is placed.
    const Case cases[] = {
        {"free at pos", {"start", "", ""}, 1, 1, 2, true, {"start", "x", ""}, nullptr},
        {"next free slot", {"start", "a", ""}, 1, 1, 2, true, {"start", "a", "x"}, nullptr},
        {"second pass starts at min_pos + 1",
         {"start", "", "b", "c"},
         2,
         0,
         3,
         true,
         {"start", "x", "b", "c"},
         nullptr},
        {"second pass skips min_pos itself", {"", "a", "b"}, 1, 0, 2, false, {"", "a", "b"}, "couldn't place x"},
        // Two light-containment dead ends: slot 2 lies beyond max_pos, but the second pass looks at it and
        // the name spills into the next zone's first slot.
        {"spills past max_pos", {"start", "roompj", ""}, 0, 1, 1, true, {"start", "roompj", "x"}, nullptr},
        {"empty zone", {"start", "", ""}, 0, 1, 0, false, {"start", "", ""}, "Can't place x"},
        {"slots at MaxRooms count as taken",
         {"start", "a", "b"},
         1,
         1,
         4,
         false,
         {"start", "a", "b"},
         "couldn't place x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacilityLayout layout = LayoutWithSlots(static_cast<int>(c.before.size()));
        // The list is as long as MaxRooms, so in the last row max_pos 4 lies beyond the last slot,
        // 2.
        layout.MapRoom[ROOM1] = c.before;
        ScriptedDrawSource draws{};
        EXPECT_EQ(ForcedRoomTable(layout, draws).SetRoom("x", ROOM1, c.pos, c.min_pos, c.max_pos), c.placed);
        EXPECT_EQ(layout.MapRoom[ROOM1], c.after);
        EXPECT_EQ(layout.log, c.log == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.log});
    }
}

TEST(Layout_ForcedRooms, FiveLightContainmentDeadEndsLoseRoom205)
{
    FacilityLayout layout = LayoutWithSlots(49);
    // The zones cover slots 0 to 4, 5 to 10 and 11 to 15, so the entrance zone's first three are
    // 11, 12 and 13.
    layout.counts[ROOM1] = {5, 6, 5};
    ScriptedDrawSource draws{0.5F};
    ForcedRoomTable(layout, draws).Write();
    EXPECT_EQ(Slots(layout, ROOM1, 5), (std::vector<std::string>{"start", "roompj", "room178", "914", "room1archive"}));
    EXPECT_TRUE(Logged(layout, "couldn't place room205"));
    // The entrance zone's first three dead ends are the lifts and both gates.
    EXPECT_EQ(Slots(layout, ROOM1, 14).back(), "exit1");
    EXPECT_EQ(layout.MapRoom[ROOM1][12], "gateaentrance");
    EXPECT_EQ(layout.MapRoom[ROOM1][11], "room1lifts");
}

TEST(Layout_ForcedRooms, DirectEntriesReplaceWhatIsThere)
{
    FacilityLayout layout = LayoutWithSlots(49);
    // No heavy-containment straights; one light-containment corner.
    layout.counts[ROOM2] = {10, 0, 5};
    layout.counts[ROOM2C] = {1, 2, 3};
    ScriptedDrawSource draws{0.5F};
    ForcedRoomTable(layout, draws).Write();
    // With no heavy-containment straights these five meet the empty-zone case of SetRoom above.
    // The entrance straights then start at slot 10 + 0 = 10.
    for (const char* name : {"room2tunnel", "room049", "room2shaft", "testroom", "room2servers"}) {
        EXPECT_TRUE(Logged(layout, std::string("Can't place ") + name)) << name;
    }
    // room2nuke was written into the entrance zone's first straight, then room2poffices replaced it.
    EXPECT_EQ(layout.MapRoom[ROOM2][10], "room2poffices");
    EXPECT_EQ(std::count(layout.MapRoom[ROOM2].begin(), layout.MapRoom[ROOM2].end(), "room2nuke"), 0);
    // With one light-containment corner, room1162 takes lockroom's slot 0.
    EXPECT_EQ(layout.MapRoom[ROOM2C][0], "room1162");
}

TEST(Layout_ForcedRooms, SlotsAreScaledInSinglePrecision)
{
    // The float 0.7 times 10 is 6.99999988, which single precision rounds to 7 before the floor.
    FacilityLayout layout = LayoutWithSlots(49);
    layout.counts[ROOM3] = {10, 0, 0};
    ScriptedDrawSource draws{0.7F};
    ForcedRoomTable(layout, draws).Write();
    EXPECT_EQ(layout.MapRoom[ROOM3][7], "room3storage");
    EXPECT_EQ(draws.Remaining(), 0U);
}

TEST(Layout_ForcedRooms, ADirectEntryBeyondMaxRoomsIsSkippedAndLogged)
{
    FacilityLayout layout = LayoutWithSlots(3);
    // One light-containment dead end puts the entrance zone's first slot at 1, so its three rooms
    // want slots 1, 2 and 3, and 3 is one past the end.
    layout.counts[ROOM1] = {1, 0, 0};
    ScriptedDrawSource draws{0.5F};
    ForcedRoomTable(layout, draws).Write();
    EXPECT_EQ(layout.MapRoom[ROOM1], (std::vector<std::string>{"start", "room1lifts", "gateaentrance"}));
    EXPECT_TRUE(Logged(layout, "Can't place exit1 in slot 3: beyond MaxRooms"));
}

TEST(Layout_ForcedRooms, EveryNameNotPlacedIsWarnedAbout)
{
    ScopedLogCapture capture;
    std::vector<std::string> placed;
    // Leaves one name out of the full table, so exactly one warning is due.
    for (const ForcedRoom& room : ForcedRoomTable::Rooms()) {
        if (room.name != "exit1") {
            placed.emplace_back(room.name);
        }
    }
    ForcedRoomTable::WarnUnplaced(placed);
    const auto lines = capture.sink().Lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "Forced room exit1 was not placed");
}

} // namespace
} // namespace facility
