/*
 * Checks how a map cell picks and places its room: the door flags give a kind and an angle, and
 * the hub's lists, start room and checkpoint slots decide which template is used. A test fills the
 * hub, makes cells through the Cells fixture, sets their remaining fields and then runs one Step,
 * in which the cells place their rooms as children. The cells of a test share one hub and use it
 * up as they go, so cells made earlier get the start room, checkpoints and unique entries first.
 */
#include "game/facility/MapSpriteSelector.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// The hub with one room per kind in every zone ("kind1" to "kind5"), an inactive start room and four checkpoint
// rooms, and cells made on demand.
struct Cells {
    test::HeadlessEngine headless;
    // Members are constructed in the order they are declared: scenes refers into headless and
    // build uses scenes, so this order must stay.
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};
    RoomTemplates* hub = nullptr;

    Cells()
    {
        for (const char* name : {"kind1", "kind2", "kind3", "kind4", "kind5", "cp0", "cp1", "cp2", "cp3"}) {
            build.Template(name);
        }
        // Left inactive so that a test can tell whether placing the start room also switches it
        // on.
        build.Template("start").Inactive();
        hub = &build.Object("Hub").Tag("Rooms").Add<RoomTemplates>();
        for (int zone = 1; zone <= 3; ++zone) {
            for (int kind = 1; kind <= 5; ++kind) {
                *hub->RoomList(zone, kind) = {{{"kind" + std::to_string(kind)}, 1, false}};
            }
        }
        hub->spawn = {"start"};
        hub->checkpoints = {{"cp0"}, {"cp1"}, {"cp2"}, {"cp3"}};
    }

    MapSpriteSelector& Cell(bool up, bool down, bool left, bool right, int zone = 1)
    {
        // Cells are spread 20.48 units apart along x, so each room's position can be matched to
        // its own cell.
        build.Object("Cell").At({20.48F * static_cast<float>(count++), 0.0F, 0.0F});
        auto& cell = build.Add<MapSpriteSelector>();
        // The flags are set after Add, which works because the cell does not place its room before
        // the next Step.
        cell.up = up;
        cell.down = down;
        cell.left = left;
        cell.right = right;
        cell.zone = zone;
        return cell;
    }
    MapSpriteSelector& DeadEnd(int zone = 1) { return Cell(false, false, true, false, zone); }

    // The name of the room placed on the cell, without "(Clone)"; empty when none was.
    static std::string RoomOn(const MapSpriteSelector& cell)
    {
        const auto& children = cell.transform().children();
        if (children.empty()) {
            return {};
        }
        std::string name = children.front()->gameObject().name();
        // When the suffix is missing, find gives npos and substr keeps the whole name.
        return name.substr(0, name.find("(Clone)"));
    }

    int count = 0;
};

TEST(Layout_CellRooms, EachDoorPatternGivesItsKindAndAngle)
{
    // Kind and angle are what Pick must return for the four flags; a cell with no doors is treated
    // like one with a left door, kind 1 at 180.
    struct Case {
        const char* doors;
        bool up, down, left, right;
        int kind;
        float angle;
    };
    const Case cases[] = {
        {"U D L R", true, true, true, true, 4, 0.0F},  {"U D R", true, true, false, true, 3, 0.0F},
        {"U R L", true, false, true, true, 3, 90.0F},  {"U D L", true, true, true, false, 3, 180.0F},
        {"D L R", false, true, true, true, 3, 270.0F}, {"L R", false, false, true, true, 2, 0.0F},
        {"U D", true, true, false, false, 2, 90.0F},   {"U R", true, false, false, true, 5, 0.0F},
        {"U L", true, false, true, false, 5, 90.0F},   {"D L", false, true, true, false, 5, 180.0F},
        {"D R", false, true, false, true, 5, 270.0F},  {"R", false, false, false, true, 1, 0.0F},
        {"U", true, false, false, false, 1, 90.0F},    {"L", false, false, true, false, 1, 180.0F},
        {"D", false, true, false, false, 1, 270.0F},   {"none", false, false, false, false, 1, 180.0F},
    };
    Cells cells;
    // With the checkpoint slots emptied, the dead ends among the cases fall through to the kind1
    // list instead of taking cp rooms.
    cells.hub->checkpoints.assign(4, {});
    std::vector<MapSpriteSelector*> made;
    for (const Case& test : cases) {
        made.push_back(&cells.Cell(test.up, test.down, test.left, test.right));
    }
    cells.headless.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        const MapSpriteSelector& cell = *made[i];
        EXPECT_EQ(cell.Pick().kind, test.kind) << test.doors;
        EXPECT_EQ(cell.Pick().angle, test.angle) << test.doors;
        ASSERT_EQ(Cells::RoomOn(cell), "kind" + std::to_string(test.kind)) << test.doors;
        const Transform& room = *cell.transform().children().front();
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(room.rotation(), Euler(test.angle, 270.0F, 90.0F))), 1.0F, 1e-5F) << test.doors;
        EXPECT_EQ(room.position(), cell.transform().position()) << test.doors;
    }
}

TEST(Layout_CellRooms, OnlyTheFirstDeadEndToStartReceivesTheStartRoomSwitchedOn)
{
    Cells cells;
    std::vector<MapSpriteSelector*> deadEnds;
    for (int i = 0; i < 3; ++i) {
        deadEnds.push_back(&cells.DeadEnd());
        deadEnds.back()->needspawn = true;
        deadEnds.back()->checkZone = 2;
    }
    // Slot 3 is what a dead end of check zone 2 would take; emptied, it leaves kind1 for the dead
    // ends that miss the start room.
    cells.hub->checkpoints[3] = {};
    cells.headless.Step();

    EXPECT_EQ(Cells::RoomOn(*deadEnds[0]), "start");
    EXPECT_TRUE(deadEnds[0]->transform().children().front()->gameObject().activeSelf());
    EXPECT_EQ(Cells::RoomOn(*deadEnds[1]), "kind1");
    EXPECT_EQ(Cells::RoomOn(*deadEnds[2]), "kind1");
    EXPECT_TRUE(cells.hub->sp);
}

TEST(Layout_CellRooms, DeadEndsTakeTheCheckpointSlotsOfTheirCheckZoneOnce)
{
    struct Case {
        const char* name;
        int checkZone;
        std::vector<std::string> rooms;
    };
    const Case cases[] = {
        {"slot 0", 0, {"cp0", "kind1", "kind1"}},
        {"slots 1 then 2", 1, {"cp1", "cp2", "kind1"}},
        {"slot 3", 2, {"cp3", "kind1", "kind1"}},
        {"no slots", 3, {"kind1", "kind1", "kind1"}},
    };
    for (const Case& test : cases) {
        // Each case needs a new hub, since a slot that was handed out stays used.
        Cells cells;
        std::vector<MapSpriteSelector*> deadEnds;
        for (int i = 0; i < 3; ++i) {
            // Zone 2 sets the room list while checkZone picks the slots: with checkZone 1 the
            // three cells get cp1, cp2 and, with both gone, kind1.
            deadEnds.push_back(&cells.DeadEnd(2));
            deadEnds.back()->checkZone = test.checkZone;
        }
        cells.headless.Step();
        for (std::size_t i = 0; i < deadEnds.size(); ++i) {
            EXPECT_EQ(Cells::RoomOn(*deadEnds[i]), test.rooms[i]) << test.name << ", dead end " << i;
        }
    }
}

TEST(Layout_CellRooms, UniqueEntriesGoFirstAndOnceThenTheWeightedOnes)
{
    Cells cells;
    for (const char* name : {"u1", "u2", "w1", "w2", "w3"}) {
        cells.build.Template(name);
    }
    *cells.hub->RoomList(3, 2) = {
        {{"w1"}, 1, false}, {{"u1"}, 0, true}, {{"w2"}, 1, false}, {{"u2"}, 0, true}, {{"w3"}, 1, false},
    };
    std::vector<MapSpriteSelector*> straights;
    for (int i = 0; i < 4; ++i) {
        straights.push_back(&cells.Cell(false, false, true, true, 3));
    }
    cells.headless.Step();

    const std::string first = Cells::RoomOn(*straights[0]);
    const std::string second = Cells::RoomOn(*straights[1]);
    // Which unique entry comes first is left open, but two cells must use up both of them even
    // though their weight is 0.
    EXPECT_TRUE((first == "u1" && second == "u2") || (first == "u2" && second == "u1")) << first << ", " << second;
    for (std::size_t i = 2; i < straights.size(); ++i) {
        EXPECT_EQ(Cells::RoomOn(*straights[i])[0], 'w') << i;
    }
    EXPECT_EQ(cells.hub->RoomList(3, 2)->size(), 3U) << "the unique entries left the hub's list";
}

TEST(Layout_CellRooms, WeightsGiveTheirShareOfManyDraws)
{
    Cells cells;
    for (const char* name : {"one", "three", "six"}) {
        cells.build.Template(name);
    }
    *cells.hub->RoomList(1, 4) = {{{"one"}, 1, false}, {{"three"}, 3, false}, {{"six"}, 6, false}};
    MapSpriteSelector& cell = cells.Cell(true, true, true, true);
    cells.headless.Step();

    // The fixed seed makes the counts repeatable. The weights sum to 10, so the shares are 1/10,
    // 3/10 and 6/10; over 20000 draws the standard deviation of each share is below 0.004, well
    // inside the tolerances.
    Random::InitState(1234);
    std::map<std::string, int> chosen;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i) {
        // The names counted here have no "(Clone)" suffix, as GetRoom gives the template and not a
        // placed copy.
        ++chosen[cell.GetRoom(4)->name()];
    }
    EXPECT_NEAR(chosen["one"] / static_cast<double>(Draws), 0.1, 0.01);
    EXPECT_NEAR(chosen["three"] / static_cast<double>(Draws), 0.3, 0.015);
    EXPECT_NEAR(chosen["six"] / static_cast<double>(Draws), 0.6, 0.015);
}

TEST(Layout_CellRooms, AListThatOffersNothingPlacesNothingAndSaysSo)
{
    struct Case {
        const char* name;
        std::vector<RoomPrefab> list;
        int zone;
        const char* line;
    };
    const Case cases[] = {
        {"an empty list", {}, 1, "MapSpriteSelector: no room list of kind 2 in zone 1; the cell stays empty"},
        {"weights that sum to 0",
         {{{"kind2"}, 0, false}, {{"kind2"}, 0, false}},
         1,
         "MapSpriteSelector: the weights of kind 2 in zone 1 sum to 0; the cell stays empty"},
        {"a zone outside 1 to 3",
         {{{"kind2"}, 1, false}},
         4,
         "MapSpriteSelector: no room list of kind 2 in zone 4; the cell stays empty"},
    };
    for (const Case& test : cases) {
        ScopedLogCapture log;
        Cells cells;
        *cells.hub->RoomList(1, 2) = test.list;
        // The list written above is that of zone 1, so the zone 4 case fails on the zone number
        // although a usable entry is there.
        const MapSpriteSelector& cell = cells.Cell(false, false, true, true, test.zone);
        cells.headless.Step();
        EXPECT_EQ(Cells::RoomOn(cell), "") << test.name;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, test.line)) << test.name;
    }
}

} // namespace
} // namespace facility
