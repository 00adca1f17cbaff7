#include "game/facility/ForestGrid.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>

#include "engine/core/Pcg32.hpp"
#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

// Openings in the order row + 1, column + 1, row - 1, column - 1; a turn of 90 moves each one place on.
constexpr std::array<std::array<bool, 4>, 4> OpeningsAtTurnZero = {{
    {false, false, true, false}, // dead end
    {true, false, true, false},  // straight
    {false, true, true, false},  // corner
    {false, true, true, true},   // three-way
}};

std::array<bool, 4> OpeningsOf(const ForestTile& tile)
{
    const int steps = ((tile.turn / 90) % 4 + 4) % 4;
    std::array<bool, 4> turned{};
    for (int side = 0; side < 4; ++side) {
        turned.at((side + steps) % 4) = OpeningsAtTurnZero.at(tile.kind).at(side);
    }
    return turned;
}

bool Taken(const ForestGrid& forest, int column, int row)
{
    return column >= 0 && column < 10 && row >= 0 && row < 10 && forest.At(column, row) > 0;
}

std::string Picture(const ForestGrid& forest)
{
    std::string rows;
    for (int row = 9; row >= 0; --row) {
        for (int column = 0; column < 10; ++column) {
            const int value = forest.At(column, row);
            rows += value == 0 ? '.' : value == ForestGrid::DoorCell ? 'D' : value == ForestGrid::NewCell ? '-' : '#';
        }
        rows += '\n';
    }
    return rows;
}

bool DoorsJoined(const ForestGrid& forest)
{
    std::array<bool, 100> seen{};
    std::deque<std::array<int, 2>> open{{forest.secondDoorColumn(), 9}};
    while (!open.empty()) {
        const auto [column, row] = open.front();
        open.pop_front();
        if (column == forest.firstDoorColumn() && row == 0) {
            return true;
        }
        for (const auto& next : {std::array<int, 2>{column + 1, row}, std::array<int, 2>{column - 1, row},
                                 std::array<int, 2>{column, row + 1}, std::array<int, 2>{column, row - 1}}) {
            if (Taken(forest, next[0], next[1]) && !seen.at(next[0] + 10 * next[1])) {
                seen.at(next[0] + 10 * next[1]) = true;
                open.push_back(next);
            }
        }
    }
    return false;
}

TEST(Forest_Grid, TheSeedFixesTheForest)
{
    // Row 9 on top; D the doors. The lone cell in column 0 is a branch that ran past column 9 of row 4.
    const std::string expected = ".....D....\n"
                                 ".....##...\n"
                                 "......#...\n"
                                 "......###.\n"
                                 "#.......#.\n"
                                 ".......###\n"
                                 ".......#..\n"
                                 ".......#..\n"
                                 "......##..\n"
                                 "......D...\n";
    Pcg32 first(42);
    Pcg32 second(42);
    const ForestGrid forest = ForestGrid::Generate(first);
    EXPECT_EQ(Picture(forest), expected);
    EXPECT_EQ(forest.grid(), ForestGrid::Generate(second).grid());
}

// Every forest joins its two doors, and every tile with one to three neighbours fits them once turned.
TEST(Forest_Grid, EveryForestJoinsItsDoorsWithFittingTiles)
{
    for (int seed = 0; seed < 500; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Pcg32 draws(seed);
        const ForestGrid forest = ForestGrid::Generate(draws);
        EXPECT_TRUE(DoorsJoined(forest));
        for (const ForestTile& tile : forest.Tiles()) {
            const std::array<bool, 4> taken = {
                Taken(forest, tile.column, tile.row + 1), Taken(forest, tile.column + 1, tile.row),
                Taken(forest, tile.column, tile.row - 1), Taken(forest, tile.column - 1, tile.row)};
            if (tile.kind != ForestFourWay) {
                ASSERT_EQ(OpeningsOf(tile), taken) << "tile at " << tile.column << ", " << tile.row;
            }
        }
    }
}

// The path climbs from the second door, sideways in rows 8, 6 and 4, and ends straight above the first door.
TEST(Forest_Grid, ScriptedPathEndingAboveTheFirstDoor)
{
    // Doors at columns 4 and 5; right, forward, left, forward, left, forward; no branches.
    ScriptedDrawSource draws{4, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 100};
    const ForestGrid forest = ForestGrid::Generate(draws);
    EXPECT_EQ(draws.Remaining(), 0U);
    EXPECT_EQ(Picture(forest), ".....D....\n"
                               ".....##...\n"
                               "......#...\n"
                               ".....##...\n"
                               ".....#....\n"
                               "....##....\n"
                               "....#.....\n"
                               "....#.....\n"
                               "....#.....\n"
                               "....D.....\n");
}

TEST(Forest_Grid, ASidewaysStepTooFarFromTheCentreTurnsBack)
{
    // Doors at 5 and 3; the path steps to column 2, where a step further left turns into a step right.
    ScriptedDrawSource draws{5, 3, 0, 0, 50};
    ForestGrid forest;
    EXPECT_THROW(forest.LayPath(draws), ScriptedDrawError);
    EXPECT_EQ(forest.At(2, 8), ForestGrid::Path);
    EXPECT_EQ(forest.At(1, 8), ForestGrid::Empty);
}

TEST(Forest_Grid, BranchCellsAreAddressedByIndex)
{
    const auto pathInRow8 = [](int column) {
        ForestGrid forest;
        forest.Set(column, 8, ForestGrid::Path);
        return forest;
    };
    {
        SCOPED_TRACE("a first cell beside the path of the row ahead ends all branching");
        ForestGrid forest = pathInRow8(5);
        forest.Set(4, 7, ForestGrid::Path);
        ScriptedDrawSource draws{0, 0};
        forest.Branch(draws);
        EXPECT_EQ(draws.Remaining(), 0U);
        EXPECT_EQ(forest.At(4, 8), ForestGrid::Empty);
    }
    {
        SCOPED_TRACE("a second cell past column 9 lands in column 0 of the next row");
        ForestGrid forest = pathInRow8(8);
        ScriptedDrawSource draws{0, 1, 0, 100};
        forest.Branch(draws);
        EXPECT_EQ(draws.Remaining(), 0U);
        EXPECT_EQ(forest.At(9, 8), ForestGrid::NewCell);
        EXPECT_EQ(forest.At(0, 9), ForestGrid::NewCell);
    }
}

} // namespace
} // namespace facility
