/*
 * Tests the tunnel generator at two levels. Whole mazes are generated from seeds and checked
 * against a fixed picture and against rules that hold for any seed: one connected tunnel, tiles
 * that fit, a leftmost entrance. Single steps (the walk, the entrance, the elevators) run on small
 * hand-made mazes, with scripted draws where chance matters. The helpers work out openings and
 * connectivity on their own, so the generator is not judged by its own results.
 */
#include "game/facility/TunnelMaze.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Pcg32.hpp"
#include "engine/core/ScriptedDrawSource.hpp"

namespace facility {
namespace {

// Openings in the order +z, +x, -z, -x; a positive turn of 90 moves each opening one place on.
constexpr std::array<std::array<bool, 4>, 7> OpeningsAtTurnZero = {{
    {false, false, true, false}, // dead end
    {true, false, true, false},  // straight
    {true, true, false, false},  // corner
    {true, true, true, false},   // three-way
    {true, true, true, true},    // four-way
    {true, false, true, false},  // elevator straight
    {false, false, true, false}, // entrance
}};

std::array<bool, 4> OpeningsOf(const TunnelTile& tile)
{
    // The second modulo brings negative turns into 0 to 3: -90 gives -1, then 3. A dead end opens
    // at side 2, so a turn of 90 moves its opening to side 3, which is -x.
    const int steps = ((tile.turn / 90) % 4 + 4) % 4;
    std::array<bool, 4> turned{};
    for (int side = 0; side < 4; ++side) {
        turned.at((side + steps) % 4) = OpeningsAtTurnZero.at(tile.kind).at(side);
    }
    return turned;
}

std::string Picture(const TunnelMaze& maze)
{
    std::string rows;
    // Rows run from the highest y down, so +z points up in the picture. A cell value has to stay
    // below 10 to print as one digit.
    for (int y = TunnelMaze::gridsz - 1; y >= 0; --y) {
        for (int x = 0; x < TunnelMaze::gridsz; ++x) {
            const int value = maze.At(x, y);
            rows += value == 0 ? '.' : static_cast<char>('0' + value);
        }
        rows += '\n';
    }
    return rows;
}

int ConnectedCells(const TunnelMaze& maze)
{
    // The search starts from the first tile, so the maze must have at least one.
    const TunnelTile& first = maze.tiles().front();
    std::vector<bool> seen(TunnelMaze::CellCount, false);
    std::deque<TunnelMaze::Cell> open{{first.x, first.y}};
    seen.at(first.x + TunnelMaze::gridsz * first.y) = true;
    int reached = 0;
    while (!open.empty()) {
        const TunnelMaze::Cell at = open.front();
        open.pop_front();
        ++reached;
        for (const TunnelMaze::Cell next :
             {TunnelMaze::Cell{at.x + 1, at.y}, {at.x - 1, at.y}, {at.x, at.y + 1}, {at.x, at.y - 1}}) {
            const int index = next.x + TunnelMaze::gridsz * next.y;
            // Occupied is asked before the index is used, because an index outside the grid can
            // still name a real cell: beside an entrance at (0, 3), the cell (-1, 3) gives 56,
            // which is (18, 2). Marking a cell when it is queued keeps it from being counted
            // twice.
            if (maze.Occupied(next.x, next.y) && !seen.at(index)) {
                seen.at(index) = true;
                open.push_back(next);
            }
        }
    }
    return reached;
}

// What a seed means is fixed for ever: a restored or shared seed must build the same tunnels.
TEST(Tunnels_Maze, TheSeedFixesTheMaze)
{
    // Row 18 on top; each cell shows its neighbour count, 7 the entrance.
    const std::string expected = "...................\n"
                                 ".22322222322222322.\n"
                                 ".2.2.....2.....2.2.\n"
                                 ".324232223222223.2.\n"
                                 ".2.2.2.........2.2.\n"
                                 ".2.2.2.........2.2.\n"
                                 ".2.2.2.........2.2.\n"
                                 ".2.2.222221....2.2.\n"
                                 ".2.2...........2.2.\n"
                                 ".3242222222221.2.2.\n"
                                 ".2.2...........2.2.\n"
                                 ".2.2...........2.2.\n"
                                 ".2.2...........2.2.\n"
                                 ".2.2...........222.\n"
                                 ".2.2...............\n"
                                 "7423...............\n"
                                 ".2.2...............\n"
                                 ".222...............\n"
                                 "...................\n";
    Pcg32 first(42);
    Pcg32 second(42);
    const TunnelMaze maze = TunnelMaze::Generate(first);
    EXPECT_EQ(Picture(maze), expected);
    // The picture shows neither turns nor tile kinds, so the tile lists are compared as well. The
    // next line checks that both runs left their generators at the same point.
    EXPECT_EQ(maze.tiles(), TunnelMaze::Generate(second).tiles());
    EXPECT_EQ(first.Next(), second.Next());
}

// Every maze the generator can make is one connected tunnel whose tiles fit their neighbours, with its
// entrance on the far left and the elevators on horizontal straights.
TEST(Tunnels_Maze, EveryMazeIsOneTunnelOfFittingTiles)
{
    for (int seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Pcg32 draws(seed);
        const TunnelMaze maze = TunnelMaze::Generate(draws);
        ASSERT_GE(maze.OccupiedCount(), TunnelMaze::MinimumCells);
        EXPECT_EQ(ConnectedCells(maze), maze.OccupiedCount());
        EXPECT_EQ(static_cast<int>(maze.tiles().size()), maze.OccupiedCount());
        for (const TunnelTile& tile : maze.tiles()) {
            // The order must match the openings table: +z, +x, -z, -x. Equality works both ways: a
            // tile must open toward an occupied neighbour and stay closed toward an empty one.
            const std::array<bool, 4> neighbours = {
                maze.Occupied(tile.x, tile.y + 1), maze.Occupied(tile.x + 1, tile.y), maze.Occupied(tile.x, tile.y - 1),
                maze.Occupied(tile.x - 1, tile.y)};
            ASSERT_EQ(OpeningsOf(tile), neighbours) << "tile at " << tile.x << ", " << tile.y;
            ASSERT_GE(tile.y, 1);
            ASSERT_LE(tile.y, 17);
            // There is no lower limit to check for x as there is for y, since the entrance may
            // stand in column 0.
            ASSERT_LE(tile.x, 17);
        }
        if (const auto entrance = maze.entrance()) {
            EXPECT_EQ(maze.At(entrance->x, entrance->y), TunnelMaze::EntranceCell);
            for (int y = 0; y < TunnelMaze::gridsz; ++y) {
                for (int x = 0; x < entrance->x; ++x) {
                    ASSERT_FALSE(maze.Occupied(x, y));
                }
            }
        }
        int elevatorTiles = 0;
        for (const TunnelTile& tile : maze.tiles()) {
            elevatorTiles += tile.kind == TunnelElevator ? 1 : 0;
        }
        // The first elevator can be set although the search failed, when no second distinct cell
        // was found; one elevator tile is then expected.
        EXPECT_EQ(elevatorTiles, maze.elevatorsFound() ? 2 : maze.firstElevator() ? 1 : 0);
    }
}

TEST(Tunnels_Maze, TheWalkStartsWithTwoCellsAndHeadsAwayFromTheSecond)
{
    struct Case {
        const char* name;
        int s;
        int secondX;
        int firstMoveX; // after one step of the first segment
    };
    const Case cases[] = {
        {"heading toward x + 1", 0, 8, 10},
        {"heading toward x - 1", 1, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start at (9, 9); one segment of 2 steps, then turn; the script ends before the walk does.
        ScriptedDrawSource draws{c.s, 0, 0, 1, 1};
        TunnelMaze maze;
        // Running out of draws is what stops the walk here, and the cells set before the exception
        // stay readable in the maze.
        EXPECT_THROW(maze.Walk(draws), ScriptedDrawError);
        EXPECT_EQ(maze.At(9, 9), 1);
        EXPECT_EQ(maze.At(c.secondX, 9), 1);
        EXPECT_EQ(maze.At(c.firstMoveX, 9), 1);
        // The start, the second cell and two steps make four: x = 8 to 11 in the first case, 7 to
        // 10 in the second.
        EXPECT_EQ(maze.OccupiedCount(), 4);
    }
}

// Two candidates on the left edge that both draw 0 are scanned again until one draws 1.
TEST(Tunnels_Maze, TheEntranceIsDrawnAgainUntilACandidateTakesIt)
{
    TunnelMaze maze;
    for (int y = 3; y <= 6; ++y) {
        maze.Set(4, y, 1);
    }
    maze.Set(5, 4, 1);
    maze.CountNeighbours(); // column 4: 1, 3, 2, 1 from row 3 up
    // The first scan uses two zeros and places nothing; the second draws 0, then 1, and the 1
    // falls to (4, 6). The entrance goes one cell to its left, and no draw may be left over.
    ScriptedDrawSource draws{0, 0, 0, 1};
    maze.PlaceEntrance(draws);
    EXPECT_EQ(draws.Remaining(), 0U);
    ASSERT_TRUE(maze.entrance().has_value());
    EXPECT_EQ(*maze.entrance(), (TunnelMaze::Cell{3, 6}));
    // The new entrance counts as a neighbour, so this end cell rises from 1 to 2.
    EXPECT_EQ(maze.At(4, 6), 2);
}

TEST(Tunnels_Maze, ElevatorsNeedTwoDistinctQuietStraights)
{
    const auto row = [](int from, int to) {
        TunnelMaze maze;
        for (int x = from; x <= to; ++x) {
            maze.Set(x, 8, 1);
        }
        maze.CountNeighbours();
        return maze;
    };
    // The counts are 1, 2, 1, so the middle cell is the one straight; both choices land on it and
    // the search reports failure.
    TunnelMaze one = row(3, 5);
    EXPECT_FALSE(one.FindElevatorCells());
    EXPECT_EQ(*one.firstElevator(), (TunnelMaze::Cell{4, 8}));
    EXPECT_EQ(one.firstElevator(), one.secondElevator());

    TunnelMaze besideEntrance = row(3, 5);
    // The entrance is set after the counting, which works out cell values. It leaves (4, 8) with
    // two neighbours, yet a straight touching the entrance is refused.
    besideEntrance.Set(3, 8, TunnelMaze::EntranceCell);
    EXPECT_FALSE(besideEntrance.FindElevatorCells());
    EXPECT_FALSE(besideEntrance.firstElevator().has_value());

    // Cells 4 to 7 are straights here, and the two elevators take the outermost of them.
    TunnelMaze two = row(3, 8);
    EXPECT_TRUE(two.FindElevatorCells());
    EXPECT_EQ(*two.firstElevator(), (TunnelMaze::Cell{4, 8}));
    EXPECT_EQ(*two.secondElevator(), (TunnelMaze::Cell{7, 8}));
}

} // namespace
} // namespace facility
