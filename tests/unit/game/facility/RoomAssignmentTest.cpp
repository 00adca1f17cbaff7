/*
 * Builds small grid layouts by hand and checks what RoomAssignment plans for single cells: shape,
 * turn rule, angle, forced name and checkpoint data. LayoutOf marks the occupied cells, a
 * RoomAssignment is made from that layout, and PlanCell is then asked for one cell at a time. The
 * assignment keeps a count per shape that PlanCell advances, so within one assignment the order of
 * the calls decides which forced name a cell receives. DrawTurn is tested apart from the grid,
 * with scripted draws.
 */
#include "game/facility/RoomAssignment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

struct Cell {
    int x;
    int y;
};

// Gives each list in MapRoom 49 empty names, matching MaxRooms, so a test can write a forced name
// straight into a slot. The cells are indexed as x first, then y, and at() throws for a cell
// outside the grid.
FacilityLayout LayoutOf(const std::vector<Cell>& cells, int value = 1)
{
    FacilityLayout layout;
    layout.MaxRooms = 49;
    for (auto& slots : layout.MapRoom) {
        slots.assign(49, std::string());
    }
    for (const Cell cell : cells) {
        layout.MapTemp.at(cell.x).at(cell.y) = value;
    }
    return layout;
}

// Above means a higher y and left a lower x. A lone neighbour at (8, 15) therefore counts as above
// and gives a dead end turned by 180.
TEST(Layout_Assignment, EachCellGetsTheShapeAndTurnOfItsNeighbours)
{
    struct Case {
        const char* name;
        std::vector<Cell> neighbours; // around (8, 14)
        int shape;
        TurnRule turn;
        int angle;
    };
    const Case cases[] = {
        {"dead end open above", {{8, 15}}, ROOM1, TurnRule::Fixed, 180},
        {"dead end open left", {{7, 14}}, ROOM1, TurnRule::Fixed, 90},
        {"dead end open right", {{9, 14}}, ROOM1, TurnRule::Fixed, 270},
        {"dead end open below", {{8, 13}}, ROOM1, TurnRule::Fixed, 0},
        {"straight across", {{7, 14}, {9, 14}}, ROOM2, TurnRule::Across, 0},
        {"straight along", {{8, 13}, {8, 15}}, ROOM2, TurnRule::Along, 0},
        {"corner left and above", {{7, 14}, {8, 15}}, ROOM2C, TurnRule::Fixed, 180},
        {"corner right and above", {{9, 14}, {8, 15}}, ROOM2C, TurnRule::Fixed, 270},
        {"corner left and below", {{7, 14}, {8, 13}}, ROOM2C, TurnRule::Fixed, 90},
        {"corner right and below", {{9, 14}, {8, 13}}, ROOM2C, TurnRule::Unset, 0},
        {"three-way without below", {{7, 14}, {9, 14}, {8, 15}}, ROOM3, TurnRule::Fixed, 180},
        {"three-way without left", {{9, 14}, {8, 13}, {8, 15}}, ROOM3, TurnRule::Fixed, 270},
        {"three-way without right", {{7, 14}, {8, 13}, {8, 15}}, ROOM3, TurnRule::Fixed, 90},
        {"three-way without above", {{7, 14}, {9, 14}, {8, 13}}, ROOM3, TurnRule::Unset, 0},
        {"four-way", {{7, 14}, {9, 14}, {8, 13}, {8, 15}}, ROOM4, TurnRule::Unset, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> cells = c.neighbours;
        // The planned cell must be occupied too, as PlanCell returns nothing for an empty one.
        cells.push_back({8, 14});
        const FacilityLayout layout = LayoutOf(cells);
        RoomAssignment assignment(layout);
        const std::optional<CellPlan> cell = assignment.PlanCell(8, 14);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->shape, c.shape);
        EXPECT_EQ(cell->turn, c.turn);
        EXPECT_EQ(cell->angle, c.angle);
        // Each case has its own assignment, so one planned cell leaves the count of its shape at
        // exactly 1.
        EXPECT_EQ(assignment.MapRoomID()[c.shape], 1);
    }
}

// Across has a base angle of 90 and Along of 0. A draw of 1 adds 180, giving 270 and 180, while 0
// and 2 both keep the base.
TEST(Layout_Assignment, AStraightTurnsTheOtherWayOnlyOnADrawOfOne)
{
    struct Case {
        TurnRule turn;
        int draw;
        int angle;
    };
    const Case cases[] = {{TurnRule::Across, 0, 90}, {TurnRule::Across, 1, 270}, {TurnRule::Across, 2, 90},
                          {TurnRule::Along, 0, 0},   {TurnRule::Along, 1, 180},  {TurnRule::Along, 2, 0}};
    for (const Case c : cases) {
        CellPlan cell;
        cell.turn = c.turn;
        ScriptedDrawSource draws{c.draw};
        EXPECT_EQ(RoomAssignment::DrawTurn(cell, draws), c.angle) << "draw " << c.draw;
    }
    CellPlan corner;
    corner.turn = TurnRule::Fixed;
    corner.angle = 90;
    // The script holds no draws, since a Fixed turn must return its stored angle without asking
    // for one.
    ScriptedDrawSource none{};
    EXPECT_EQ(RoomAssignment::DrawTurn(corner, none), 90) << "only straights draw";
}

TEST(Layout_Assignment, CheckpointsTakeNoSlotAndKeepTheirRotation)
{
    struct Case {
        int row;
        const char* name;
        int zone;
    };
    for (const Case c : {Case{12, "checkpoint1", 1}, Case{6, "checkpoint2", 3}}) {
        // Cells above and below would make an ordinary cell a straight with the Along rule. A
        // checkpoint keeps the ROOM2 shape but leaves its turn Unset.
        const FacilityLayout layout = LayoutOf({{5, c.row - 1}, {5, c.row}, {5, c.row + 1}}, CheckpointCell);
        RoomAssignment assignment(layout);
        const std::optional<CellPlan> cell = assignment.PlanCell(5, c.row);
        ASSERT_TRUE(cell.has_value());
        EXPECT_TRUE(cell->checkpoint);
        EXPECT_EQ(cell->name, c.name);
        EXPECT_EQ(cell->zone, c.zone) << "row " << c.row;
        EXPECT_EQ(cell->shape, ROOM2);
        EXPECT_EQ(cell->turn, TurnRule::Unset);
        // The count stays at 0, so a checkpoint does not use up a forced name meant for a later
        // ROOM2 cell.
        EXPECT_EQ(assignment.MapRoomID()[ROOM2], 0);
    }
}

TEST(Layout_Assignment, ForcedNamesAreHandedOutInSlotOrderAndNotBeyondMaxRooms)
{
    // Two vertical pairs in rows 16 and 15: four dead ends, reached row by row.
    FacilityLayout layout = LayoutOf({{2, 16}, {2, 15}, {5, 16}, {5, 15}});
    layout.MapRoom[ROOM1][0] = "start";
    layout.MapRoom[ROOM1][2] = "914";
    RoomAssignment assignment(layout);
    std::vector<std::string> names;
    // Slots follow the order of these calls: (2, 16) takes slot 0 and "start", (5, 16) the empty
    // slot 1, (2, 15) slot 2 and "914", and (5, 15) the empty slot 3.
    for (const Cell cell : {Cell{2, 16}, Cell{5, 16}, Cell{2, 15}, Cell{5, 15}}) {
        names.push_back(assignment.PlanCell(cell.x, cell.y)->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"start", "", "914", ""}));

    layout.MaxRooms = 1;
    // A second assignment starts counting from slot 0 again, so "start" is handed out once more.
    RoomAssignment limited(layout);
    EXPECT_EQ(limited.PlanCell(2, 16)->name, "start");
    EXPECT_EQ(limited.PlanCell(5, 16)->name, "") << "slot 1 lies at MaxRooms";
    EXPECT_FALSE(limited.PlanCell(3, 16).has_value()) << "empty cell";
}

} // namespace
} // namespace facility
