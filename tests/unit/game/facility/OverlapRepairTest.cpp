#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/Rooms.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// Rooms along a line, one cell apart, with entry volumes that reach out of their cell where a test needs it.
struct Volume {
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
    EXPECT_FALSE(generator.IsOverlaping(low, high));
    EXPECT_FALSE(generator.IsOverlaping(plain, full));
    high.DisableOverlapCheck = false;
    EXPECT_TRUE(generator.IsOverlaping(low, high)) << "one opt-out alone does not count";
    high.DisableOverlapCheck = true;
    generator.CheckOverlap();
    EXPECT_EQ(low.transform().position(), Cell(1, 1));
    EXPECT_EQ(full.transform().position(), Cell(3, 1));
    EXPECT_EQ(spare.transform().position(), Cell(7, 7));
}

TEST_F(Room_Overlap, AStraightThatOverlapsOnlyInItsFirstTurnIsTurnedAround)
{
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

} // namespace
} // namespace facility
