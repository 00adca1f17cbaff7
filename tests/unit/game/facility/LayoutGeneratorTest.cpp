#include "game/facility/LayoutGenerator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ScriptedDrawSource.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {
namespace {

struct CellValue {
    int x;
    int y;
    int value;
};

FacilityLayout LayoutWith(const std::vector<CellValue>& cells)
{
    FacilityLayout layout;
    for (const CellValue& cell : cells) {
        layout.MapTemp.at(cell.x).at(cell.y) = cell.value;
    }
    return layout;
}

// Occupied cells of a horizontal run from column `from` to `to` in row `y`.
std::vector<CellValue> Corridor(int from, int to, int y)
{
    std::vector<CellValue> cells;
    for (int x = from; x <= to; ++x) {
        cells.push_back({x, y, 1});
    }
    return cells;
}

std::vector<CellValue> Join(std::vector<CellValue> a, const std::vector<CellValue>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Layout_Zones, RowsMapToTheLayoutZoneAndTheInstancingZone)
{
    for (int row = 1; row <= 17; ++row) {
        const int expectedIndex = row >= 13 ? 0 : row >= 7 ? 1 : 2;
        EXPECT_EQ(GetZone(row), expectedIndex) << "row " << row;
        // Instancing numbers zones from 1 and puts the border row 12 into light containment.
        const int expectedNumber = row == 12 ? 1 : expectedIndex + 1;
        EXPECT_EQ(InstancingZone(row), expectedNumber) << "row " << row;
    }
}

TEST(Layout_Walk, CorridorRowsFollowTheirDraws)
{
    struct Case {
        const char* name;
        LayoutGenerator::WalkStep at;
        std::vector<ScriptedDraw> draws;
        int corridorFrom;
        int corridorTo;
        LayoutGenerator::WalkStep next;
        std::vector<CellValue> cells;
    };
    const Case cases[] = {
        // w 13 from column 9: start 9 - 6 = 3, and 3 + 13 is cut back to 15. h 4 would reach the border row
        // 12, so it becomes 3 and the next corridor lies on row 13.
        {"first row shifted left and cut at 15",
         {9, 16},
         {13, 4, 4, 5, 1, 6, 1, 9, 1, 12, 1},
         3,
         15,
         {3, 13},
         {{3, 13, 1}, {3, 16, 1}, {6, 15, 1}, {6, 14, 0}, {9, 15, 1}, {12, 15, 1}}},
        // From column 12 the corridor runs left, cut so it ends at column 2. Its halls cross row 12 and get a
        // checkpoint cell there. The second attempt climbs past the hall below it to column 14, beyond the
        // corridor's end: no hall and no further draw.
        {"corridor running left and cut at 2",
         {12, 13},
         {15, 3, 4, 2, 0, 11, 2, 1, 5, 1},
         2,
         12,
         {12, 10},
         {{12, 10, 1},
          {12, 11, 1},
          {12, 12, CheckpointCell},
          {2, 12, CheckpointCell},
          {5, 12, CheckpointCell},
          {14, 12, 0},
          {11, 12, 0}}},
        // Row 3 with h drawn 4 gets h = 2, so the walk stops on row 1. A later hall of full length hands on
        // its column.
        {"last row shortened to reach row 1",
         {5, 3},
         {10, 4, 4, 5, 1, 8, 2, 11, 1, 13, 1},
         5,
         15,
         {8, 1},
         {{5, 1, 1}, {8, 1, 1}, {11, 2, 1}, {11, 1, 0}, {15, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacilityLayout layout;
        ScriptedDrawSource draws{};
        for (const ScriptedDraw& draw : c.draws) {
            draws.Push(draw);
        }
        const LayoutGenerator::WalkStep next = LayoutGenerator(layout, draws).WalkRow(c.at);
        EXPECT_EQ(draws.Remaining(), 0U);
        EXPECT_EQ(next.x, c.next.x);
        EXPECT_EQ(next.y, c.next.y);
        for (int x = 0; x < GridSize; ++x) {
            EXPECT_EQ(layout.MapTemp.at(x).at(c.at.y), x >= c.corridorFrom && x <= c.corridorTo ? 1 : 0)
                << "corridor column " << x;
        }
        for (const CellValue& cell : c.cells) {
            EXPECT_EQ(layout.MapTemp.at(cell.x).at(cell.y), cell.value) << "cell " << cell.x << ", " << cell.y;
        }
    }
}

TEST(Layout_Count, CheckpointCellsAreNeighboursButNoShape)
{
    // A hall from row 14 down to row 10 through the border row 12, with a side branch at row 13.
    FacilityLayout layout =
        LayoutWith({{5, 14, 1}, {5, 13, 1}, {5, 12, CheckpointCell}, {5, 11, 1}, {5, 10, 1}, {6, 13, 1}, {7, 13, 1}});
    ScriptedDrawSource draws{};
    LayoutGenerator(layout, draws).Count();
    const std::vector<CellValue> expected = {{5, 14, 1}, {5, 13, 3}, {5, 12, CheckpointCell}, {5, 11, 2}, {5, 10, 1},
                                             {6, 13, 2}, {7, 13, 1}};
    for (const CellValue& cell : expected) {
        EXPECT_EQ(layout.MapTemp.at(cell.x).at(cell.y), cell.value) << "cell " << cell.x << ", " << cell.y;
    }
    EXPECT_EQ(layout.counts[ROOM1], (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(layout.counts[ROOM2], (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(layout.counts[ROOM3], (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(layout.counts[ROOM2C], (std::array<int, 3>{0, 0, 0}));
}

TEST(Layout_DeadEnds, EmptyCellsBesideStraightsAndThreeWaysBecomeDeadEnds)
{
    // A straight run in row 2 (entrance zone) with two dead ends: three more are added below it, in scan
    // order, until the zone has five. A cell beside a dead end does not qualify, nor one with two neighbours.
    FacilityLayout layout = LayoutWith(Corridor(3, 9, 2));
    ScriptedDrawSource draws{};
    LayoutGenerator generator(layout, draws);
    generator.Count();
    generator.AddDeadEnds();
    for (const int x : {4, 6, 8}) {
        EXPECT_EQ(layout.MapTemp.at(x).at(1), 1) << "new dead end " << x;
        EXPECT_EQ(layout.MapTemp.at(x).at(2), 3) << "straight become three-way " << x;
    }
    for (const int x : {2, 3, 5, 7, 9, 10}) {
        EXPECT_EQ(layout.MapTemp.at(x).at(1), 0) << "left empty " << x;
    }
    EXPECT_EQ(layout.MapTemp.at(4).at(3), 0) << "the scan stops once the zone has five dead ends";
    EXPECT_EQ(layout.Count(ROOM1, 2), 5);
    EXPECT_EQ(layout.Count(ROOM2, 2), 2);
    EXPECT_EQ(layout.Count(ROOM3, 2), 3);
    EXPECT_TRUE(layout.log.empty());
}

TEST(Layout_Forcing, AFourWayTakesOnlyASideWhoseCellsAreAllEmpty)
{
    // A three-way at (8, 14): arms left, right and up. Its right neighbour is occupied while (9, 15) is empty;
    // that side is not taken, nor the left or upper ones; the lower side is free.
    const std::vector<CellValue> tee = Join(Corridor(6, 10, 14), {{8, 15, 1}});
    struct Case {
        const char* name;
        std::vector<CellValue> cells;
        std::vector<std::string> log;
        std::vector<CellValue> expected;
    };
    const Case cases[] = {
        {"lower side taken",
         tee,
         {"forcing a ROOM4 into zone 0", "ROOM4 forced into slot(8, 14)"},
         {{8, 14, 4}, {8, 13, 1}, {9, 14, 2}, {7, 14, 2}}},
        {"no side free",
         Join(tee, Corridor(8, 9, 12)),
         {"forcing a ROOM4 into zone 0", "Couldn't place ROOM4 in zone 0"},
         {{8, 14, 3}, {8, 13, 0}, {9, 14, 2}}},
        {"a zone with a four-way is left alone", Join(Corridor(6, 10, 14), {{8, 15, 1}, {8, 13, 1}}), {}, {{8, 14, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacilityLayout layout = LayoutWith(c.cells);
        ScriptedDrawSource draws{};
        LayoutGenerator generator(layout, draws);
        generator.Count();
        const auto before = layout.counts;
        generator.ForceRoom4(0);
        EXPECT_EQ(layout.log, c.log);
        for (const CellValue& cell : c.expected) {
            EXPECT_EQ(layout.MapTemp.at(cell.x).at(cell.y), cell.value) << "cell " << cell.x << ", " << cell.y;
        }
        const int placed = c.log.size() == 2 && c.log[1].starts_with("ROOM4 forced") ? 1 : 0;
        EXPECT_EQ(layout.Count(ROOM4, 0), before[ROOM4][0] + placed);
        EXPECT_EQ(layout.Count(ROOM3, 0), before[ROOM3][0] - placed);
        EXPECT_EQ(layout.Count(ROOM1, 0), before[ROOM1][0] + placed);
    }
}

TEST(Layout_Forcing, ACornerIsBuiltByTheFirstPatternThatFits)
{
    struct Case {
        const char* name;
        std::vector<CellValue> cells;
        CellValue changed; // the cell C that becomes 2
        CellValue corner;
        CellValue deadEnd;
    };
    const Case cases[] = {
        {"A1: left neighbour, corner to the right, dead end below",
         {{2, 14, 1}, {3, 14, 1}},
         {3, 14, 2},
         {4, 14, 2},
         {4, 13, 1}},
        {"A2: the lower cells are taken, dead end above",
         {{2, 14, 1}, {3, 14, 1}, {4, 12, 1}},
         {3, 14, 2},
         {4, 14, 2},
         {4, 15, 1}},
        {"B1: right neighbour, corner to the left", {{8, 14, 1}, {9, 14, 1}}, {8, 14, 2}, {7, 14, 2}, {7, 13, 1}},
        {"C1: neighbour below, corner above", {{8, 13, 1}, {8, 14, 1}}, {8, 14, 2}, {8, 15, 2}, {7, 15, 1}},
        {"D1: neighbour above, corner below", {{8, 15, 1}, {8, 14, 1}}, {8, 14, 2}, {8, 13, 2}, {7, 13, 1}},
        {"D2: the left cells are taken", {{8, 15, 1}, {8, 14, 1}, {6, 13, 1}}, {8, 14, 2}, {8, 13, 2}, {9, 13, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacilityLayout layout = LayoutWith(c.cells);
        ScriptedDrawSource draws{};
        LayoutGenerator(layout, draws).ForceRoom2C(0);
        const std::string slot =
            "ROOM2C forced into slot (" + std::to_string(c.corner.x) + ", " + std::to_string(c.corner.y) + ")";
        EXPECT_EQ(layout.log, (std::vector<std::string>{"forcing a ROOM2C into zone 0", slot}));
        for (const CellValue& cell : {c.changed, c.corner, c.deadEnd}) {
            EXPECT_EQ(layout.MapTemp.at(cell.x).at(cell.y), cell.value) << "cell " << cell.x << ", " << cell.y;
        }
        EXPECT_EQ(layout.Count(ROOM2C, 0), 1);
        EXPECT_EQ(layout.Count(ROOM2, 0), 1);
    }
}

TEST(Layout_Forcing, ACornerThatFitsNowhereIsLogged)
{
    // A lone cell has no neighbour to start a pattern from; zone 2's rows 3 to 5 hold nothing at all.
    FacilityLayout layout = LayoutWith({{8, 14, 1}});
    ScriptedDrawSource draws{};
    LayoutGenerator generator(layout, draws);
    generator.ForceRoom2C(0);
    generator.ForceRoom2C(2);
    EXPECT_EQ(layout.log,
              (std::vector<std::string>{"forcing a ROOM2C into zone 0", "Couldn't place ROOM2C in zone 0",
                                        "forcing a ROOM2C into zone 2", "Couldn't place ROOM2C in zone 2"}));
    EXPECT_EQ(layout.MapTemp.at(8).at(14), 1);
}

TEST(Layout_MaxRooms, IsFortyNineUnlessAShapeHasMore)
{
    struct Case {
        int straights;
        int expected;
    };
    for (const Case c : {Case{20, 49}, Case{48, 49}, Case{49, 50}, Case{60, 61}}) {
        FacilityLayout layout;
        layout.counts[ROOM2] = {c.straights - 10, 6, 4};
        ScriptedDrawSource draws{};
        LayoutGenerator(layout, draws).ComputeMaxRooms();
        EXPECT_EQ(layout.MaxRooms, c.expected) << c.straights << " straights";
        EXPECT_EQ(layout.MapRoom[ROOM4].size(), static_cast<std::size_t>(c.expected));
    }
}

} // namespace
} // namespace facility
