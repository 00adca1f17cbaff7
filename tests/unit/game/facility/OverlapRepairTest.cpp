/*
 * Checks the two ways in which overlapping rooms are pulled apart. Room_Overlap drives
 * MapGenerator, which compares the entry volumes of room pairs and repairs them in CheckOverlap;
 * Room_OwnOverlap drives the room's own Overlapping and OverlapCheck, which work on the room's box
 * with the physics module hooked in. In both, a test places a room whose volume reaches into an
 * occupied cell, adds possible swap partners, calls the repair and reads back positions and yaws.
 * The order in which a test creates its rooms matters where several partners are possible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/Rooms.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// Rooms along a line, one cell apart, with entry volumes that reach out of their cell where a test needs it.
struct Volume {
    // By default the box spans 5 units to each side in x and z and stands on the floor, from y 0
    // to 6, so it stays inside its cell.
    Vector3 center{0.0F, 3.0F, 0.0F};
    Vector3 size{10.0F, 6.0F, 10.0F};
};

class Room_Overlap : public testing::Test {
protected:
    Rooms& Room(const std::string& name, int shape, Vector3 position, Volume volume = Volume())
    {
        GameObject& object = headless.scenes().CreateObject(name);
        object.transform().SetPosition(position);
        auto& rooms = object.AddComponent<Rooms>();
        rooms.roomName = name;
        rooms.Shape = shape;
        rooms.zone = {1, 0, 0, 0};
        // The volume is a child of the room, so moving or turning the room carries it along; that
        // is how a swap or a half turn can clear an overlap.
        GameObject& entry = headless.scenes().CreateObject("Volume", &object.transform());
        entry.transform().SetLocalPosition(volume.center);
        entry.AddComponent<AmbienceRoom>();
        auto& box = entry.AddComponent<BoxCollider>();
        box.SetSize(volume.size);
        box.SetIsTrigger(true);
        return rooms;
    }

    MapGenerator& Generator() { return headless.scenes().CreateObject("Generator").AddComponent<MapGenerator>(); }

    static float YawOf(const Rooms& room)
    {
        const float yaw = room.transform().eulerAngles().y;
        // Rounding and adding 360 before fmod folds equal angles together: -180 gives 180, and
        // 359.9 rounds to 360 and gives 0.
        return std::fmod(std::round(yaw) + 360.0F, 360.0F);
    }

    static Vector3 Cell(int x, int y)
    {
        return {static_cast<float>(x) * CellSize, 0.0F, static_cast<float>(y) * CellSize};
    }

    // Reaches 12 units toward +z: into the next cell up unless turned around.
    static inline const Volume reachingUp{{0.0F, 3.0F, 12.0F}, {10.0F, 6.0F, 10.0F}};

    test::HeadlessEngine headless;
};

TEST_F(Room_Overlap, OptOutsLeaveOverlappingRoomsWhereTheyStand)
{
    // Both of one pair opt out; one of the other pair opts out fully. Every room could swap with a spare one.
    Rooms& low = Room("low", ROOM1, Cell(1, 1), reachingUp);
    Rooms& high = Room("high", ROOM1, Cell(1, 2));
    Rooms& full = Room("full", ROOM1, Cell(3, 1), reachingUp);
    Rooms& plain = Room("plain", ROOM1, Cell(3, 2));
    Rooms& spare = Room("spare", ROOM1, Cell(7, 7));
    low.DisableOverlapCheck = true;
    high.DisableOverlapCheck = true;
    full.fullDisableOverlapCheck = true;
    MapGenerator& generator = Generator();
    // DisableOverlapCheck must be set on both rooms of the pair to count, while
    // fullDisableOverlapCheck on one room is enough, here on the second argument.
    EXPECT_FALSE(generator.IsOverlaping(low, high));
    EXPECT_FALSE(generator.IsOverlaping(plain, full));
    high.DisableOverlapCheck = false;
    EXPECT_TRUE(generator.IsOverlaping(low, high)) << "one opt-out alone does not count";
    high.DisableOverlapCheck = true;
    // The flag is set again first, so the repair finds no overlap and has no reason to use the
    // spare room, whose place would have helped.
    generator.CheckOverlap();
    EXPECT_EQ(low.transform().position(), Cell(1, 1));
    EXPECT_EQ(full.transform().position(), Cell(3, 1));
    EXPECT_EQ(spare.transform().position(), Cell(7, 7));
}

TEST_F(Room_Overlap, AStraightThatOverlapsOnlyInItsFirstTurnIsTurnedAround)
{
    // Its volume spans z 7 to 17 from the room's origin; after a half turn it spans -17 to -7,
    // toward the empty cell (1, 0), so the turn alone clears endroom.
    Rooms& straight = Room("room2", ROOM2, Cell(1, 1), reachingUp);
    Room("endroom", ROOM1, Cell(1, 2));
    Rooms& partner = Room("room2b", ROOM2, Cell(5, 5));
    MapGenerator& generator = Generator();
    ScopedLogCapture log;
    generator.CheckOverlap();
    EXPECT_EQ(straight.transform().position(), Cell(1, 1));
    EXPECT_FLOAT_EQ(YawOf(straight), 180.0F);
    EXPECT_EQ(partner.transform().position(), Cell(5, 5));
    EXPECT_TRUE(log.sink().Contains("OVERLAPPING: room2; endroom"));
    EXPECT_EQ(straight.x, 0) << "the grid position is never exchanged";
}

TEST_F(Room_Overlap, AnUndoneStraightSwapLeavesItsPartnerTurnedAround)
{
    // Spans z -20 to 20 and so covers the same space after a half turn. Turning cannot clear
    // endroom, and the partner's cell has endroom2 above it, so the swap does not help either.
    const Volume wide{{0.0F, 3.0F, 0.0F}, {10.0F, 6.0F, 40.0F}};
    Rooms& straight = Room("room2", ROOM2, Cell(1, 1), wide);
    Room("endroom", ROOM1, Cell(1, 2));
    Rooms& partner = Room("room2b", ROOM2, Cell(5, 1));
    Room("endroom2", ROOM1, Cell(5, 2));
    Generator().CheckOverlap();
    EXPECT_EQ(straight.transform().position(), Cell(1, 1));
    EXPECT_EQ(partner.transform().position(), Cell(5, 1));
    EXPECT_FLOAT_EQ(YawOf(straight), 0.0F);
    EXPECT_FLOAT_EQ(YawOf(partner), 180.0F);
}

TEST_F(Room_Overlap, AThreeWayKeepsEverySwapThatHelps)
{
    Rooms& a = Room("a", ROOM3, Cell(1, 1), reachingUp);
    Room("endroom", ROOM1, Cell(1, 2));
    Rooms& b = Room("b", ROOM3, Cell(5, 5));
    Rooms& c = Room("c", ROOM3, Cell(9, 9));
    // The room a overlaps endroom and swaps with b, giving a at (5, 5) and b at (1, 1). The repair
    // goes on and swaps a with c as well, so a ends at (9, 9) and c at (5, 5).
    Generator().CheckOverlap();
    EXPECT_EQ(a.transform().position(), Cell(9, 9));
    EXPECT_EQ(c.transform().position(), Cell(5, 5));
    EXPECT_EQ(b.transform().position(), Cell(1, 1));
}

TEST_F(Room_Overlap, ARoomWithoutAnEntryVolumeOverlapsNothing)
{
    Rooms& low = Room("low", ROOM1, Cell(1, 1), reachingUp);
    GameObject& bare = headless.scenes().CreateObject("bare");
    bare.transform().SetPosition(Cell(1, 2));
    auto& rooms = bare.AddComponent<Rooms>();
    EXPECT_FALSE(Generator().IsOverlaping(low, rooms));
}

// The room's own test and repair, on the boxes that UpdateBounds builds, found by a physics query.
class Room_OwnOverlap : public testing::Test {
protected:
    Room_OwnOverlap() { headless.engine().AddHooks(physics); }
    // Runs before the members are destroyed, so the module is unhooked from the engine by the time
    // physics, declared last, is destroyed first.
    ~Room_OwnOverlap() override { headless.engine().RemoveHooks(physics); }
    Room_OwnOverlap(const Room_OwnOverlap&) = delete;
    Room_OwnOverlap& operator=(const Room_OwnOverlap&) = delete;

    // A room with its box and, inside the box, a wall below it that belongs to no room of its own.
    Rooms& Room(const std::string& name, int shape, Vector3 position, Volume box = Volume(), int zone = 1)
    {
        GameObject& object = headless.scenes().CreateObject(name);
        object.transform().SetPosition(position);
        auto& rooms = object.AddComponent<Rooms>();
        rooms.roomName = name;
        rooms.Shape = shape;
        rooms.zone = {zone, 0, 0, 0};
        auto& bounds = object.AddComponent<BoxCollider>();
        bounds.SetIsTrigger(true);
        bounds.SetCenter(box.center);
        bounds.SetSize(box.size);
        rooms.bCollider = bounds;
        GameObject& wall = headless.scenes().CreateObject("Wall", &object.transform());
        // The wall spans z 9.5 to 10.5, inside the 7 to 17 of reachingUp, so such a box also meets
        // the room's own wall, which must not count as an overlap.
        wall.transform().SetLocalPosition({0.0F, 3.0F, 10.0F});
        wall.AddComponent<BoxCollider>().SetSize({20.0F, 6.0F, 1.0F});
        return rooms;
    }

    static Vector3 Cell(int x, int y)
    {
        return {static_cast<float>(x) * CellSize, 0.0F, static_cast<float>(y) * CellSize};
    }

    static float YawOf(const Rooms& room)
    {
        const float yaw = room.transform().eulerAngles().y;
        return std::fmod(std::round(yaw) + 360.0F, 360.0F);
    }

    static std::vector<std::string> RepairLines(ScopedLogCapture& log)
    {
        // Takes every captured line whatever its level, so a comparison also fails on extra or
        // reordered messages.
        std::vector<std::string> lines;
        for (const LogLine& line : log.sink().Lines()) {
            lines.push_back(line.text);
        }
        return lines;
    }

    // Reaches 12 units toward +z: into the next cell up unless turned around.
    static inline const Volume reachingUp{{0.0F, 3.0F, 12.0F}, {10.0F, 6.0F, 10.0F}};
    // Reaches into both cells along z, whatever the turn.
    static inline const Volume longWays{{0.0F, 3.0F, 0.0F}, {10.0F, 6.0F, 40.0F}};

    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
};

TEST_F(Room_OwnOverlap, OverlappingMeetsTheBoxOfAnotherRoomThatMayBeMoved)
{
    struct Case {
        const char* name;
        std::string neighbour;
        bool reaches;
        bool overlapping;
    };
    const Case cases[] = {
        {"a plain room in the way", "room2", true, true},
        {"clear of the plain room", "room2", false, false},
        {"walls alone are never in the way", "", true, false},
        {"the storage room is never in the way", "room3storage", true, false},
        {"nor the 049 chamber", "room049", true, false},
        {"nor the exit", "exit1", true, false},
        {"nor the gate A entrance", "gateaentrance", true, false},
        {"nor the tunnel room", "room2tunnel", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessEngine& engine = headless;
        Rooms& room = Room("a", ROOM1, Cell(1, 1), c.reaches ? reachingUp : Volume());
        Rooms& neighbour = Room(c.neighbour.empty() ? "other" : c.neighbour, ROOM1, Cell(1, 2));
        // Without its box the neighbour has just its wall left, which must not count. The Step
        // comes before the query so that the removal has taken effect.
        if (c.neighbour.empty()) {
            neighbour.RemoveBounds();
            engine.Step();
        }
        EXPECT_EQ(room.Overlapping(), c.overlapping);
        // The next case uses the same cells, so both rooms have to be gone before it; a plain
        // neighbour left behind would stand in its way.
        engine.scenes().Destroy(room.gameObject());
        engine.scenes().Destroy(neighbour.gameObject());
        engine.Step();
    }
}

TEST_F(Room_OwnOverlap, WithoutItsBoxARoomOverlapsNothing)
{
    Rooms& room = Room("a", ROOM1, Cell(1, 1), reachingUp);
    Room("b", ROOM1, Cell(1, 2));
    room.RemoveBounds();
    headless.Step();
    EXPECT_FALSE(room.Overlapping());
}

TEST_F(Room_OwnOverlap, AStraightInTheWayTurnsAround)
{
    Rooms& straight = Room("room2", ROOM2, Cell(1, 1), reachingUp);
    Room("endroom", ROOM1, Cell(1, 2));
    Rooms& partner = Room("room2b", ROOM2, Cell(5, 5));
    ScopedLogCapture log;
    straight.OverlapCheck();
    // The exact log shows the order of the repair: the turn is tried first, and when it works no
    // swap follows, so the partner keeps its place.
    EXPECT_EQ(RepairLines(log),
              (std::vector<std::string>{"DETECTED OVERLAP: room2", "TRYING TO ROTATE ROOM!", "ROTATION SUCCESSFULL"}));
    EXPECT_EQ(straight.transform().position(), Cell(1, 1));
    EXPECT_FLOAT_EQ(YawOf(straight), 180.0F);
    EXPECT_EQ(partner.transform().position(), Cell(5, 5));
}

// The first room of its shape and zone whose place helps takes this room's place; rooms of another zone or
// shape and the start room are never tried.
TEST_F(Room_OwnOverlap, ARoomInTheWayTakesThePlaceOfTheFirstPartnerThatHelps)
{
    Rooms& room = Room("room3", ROOM3, Cell(1, 1), reachingUp);
    Room("endroom", ROOM1, Cell(1, 2));
    Rooms& start = Room("start", ROOM3, Cell(9, 1));
    Rooms& otherZone = Room("room3z2", ROOM3, Cell(9, 5), Volume(), 2);
    Rooms& otherShape = Room("room4", ROOM4, Cell(9, 9));
    // Matches in shape and zone, but endroom2 stands in the cell above it, where reachingUp would
    // meet it. Swapping here does not help, which leaves room3c at (5, 9) as the partner.
    Rooms& blocked = Room("room3b", ROOM3, Cell(5, 1));
    Room("endroom2", ROOM1, Cell(5, 2));
    Rooms& partner = Room("room3c", ROOM3, Cell(5, 9));
    ScopedLogCapture log;
    room.OverlapCheck();
    EXPECT_EQ(RepairLines(log),
              (std::vector<std::string>{"DETECTED OVERLAP: room3", "TRYING TO TELEPORT ROOM!", "TELEPORT FAILED"}));
    EXPECT_EQ(room.transform().position(), Cell(5, 9));
    EXPECT_EQ(partner.transform().position(), Cell(1, 1));
    EXPECT_EQ(blocked.transform().position(), Cell(5, 1)) << "a place that did not help is given back";
    // All three stand in column 9, so x alone tells whether one of them was swapped into column 1.
    for (const Rooms* untouched : {&start, &otherZone, &otherShape}) {
        EXPECT_EQ(untouched->transform().position().x, Cell(9, 0).x) << untouched->roomName;
    }
}

TEST_F(Room_OwnOverlap, AStraightThatNothingHelpsStaysWhereItStood)
{
    // longWays spans z -20 to 20: at (1, 2) it meets endroom above, and at the partner's (5, 2) it
    // meets endroom2 below, whichever way the room is turned.
    Rooms& straight = Room("room2", ROOM2, Cell(1, 2), longWays);
    Room("endroom", ROOM1, Cell(1, 3));
    Rooms& partner = Room("room2b", ROOM2, Cell(5, 2));
    Room("endroom2", ROOM1, Cell(5, 1));
    ScopedLogCapture log;
    straight.OverlapCheck();
    EXPECT_EQ(RepairLines(log), (std::vector<std::string>{"DETECTED OVERLAP: room2", "TRYING TO ROTATE ROOM!",
                                                          "ROTATION FAILED, RETURN!", "TRYING TO TELEPORT ROOM!",
                                                          "TELEPORT FAILED", "TELEPORT,ROTATION FAILED, RETURN!"}));
    // Everything that was tried is taken back: both positions and both turns are as they were.
    EXPECT_EQ(straight.transform().position(), Cell(1, 2));
    EXPECT_FLOAT_EQ(YawOf(straight), 0.0F);
    EXPECT_EQ(partner.transform().position(), Cell(5, 2));
    EXPECT_FLOAT_EQ(YawOf(partner), 0.0F);
}

TEST_F(Room_OwnOverlap, TheRoomsTheRepairLeavesAloneKeepTheirPlace)
{
    for (const char* name :
         {"start", "checkpoint1", "checkpoint2", "exit1", "gateaentrance", "room049", "room2tunnel", "room3storage"}) {
        SCOPED_TRACE(name);
        // Each name is given to a straight with the cell below it empty, so a half turn would
        // clear the overlap if the name did not rule it out.
        Rooms& room = Room(name, ROOM2, Cell(1, 1), reachingUp);
        Rooms& neighbour = Room("endroom", ROOM1, Cell(1, 2));
        // Makes sure the overlap is there; without it, a silent log would prove nothing.
        ASSERT_TRUE(room.Overlapping());
        ScopedLogCapture log;
        room.OverlapCheck();
        EXPECT_TRUE(RepairLines(log).empty());
        EXPECT_FLOAT_EQ(YawOf(room), 0.0F);
        headless.scenes().Destroy(room.gameObject());
        headless.scenes().Destroy(neighbour.gameObject());
        headless.Step();
    }
}

} // namespace
} // namespace facility
