/*
 * Lays out the forest as numbers in a flat cell array and turns the result into tiles. The main
 * path is laid first, because branches start from its outermost cells in a row. Branch cells carry
 * a value of their own until the end, so the branching tests see only the main path. They must be
 * settled into path cells before tiles are derived, since the neighbour test counts positive
 * values only.
 */
#include "game/facility/ForestGrid.hpp"

namespace facility {

namespace {

// Path directions: 0 toward column - 1, 1 forward (toward row 0), 2 toward column + 1.
constexpr int Forward = 1;
// Branches start from these rows; `o` counts rows forward from row 9.
constexpr int BranchRows[] = {8, 4};

} // namespace

ForestGrid ForestGrid::Generate(DrawSource& draws)
{
    ForestGrid forest;
    forest.LayPath(draws);
    forest.Branch(draws);
    forest.SettleNewCells();
    return forest;
}

int ForestGrid::AtIndex(int index) const
{
    return index >= 0 && index < CellCount ? cells[static_cast<std::size_t>(index)] : Empty;
}

void ForestGrid::SetIndex(int index, int value)
{
    if (index >= 0 && index < CellCount) {
        cells[static_cast<std::size_t>(index)] = value;
    }
}

int ForestGrid::TurnIfDeviating(int pathx, int dir)
{
    const bool deviating = (dir == 0 && center - pathx >= max_deviation_distance) ||
                           (dir == 2 && center - pathx <= -max_deviation_distance);
    // Swaps the two sides, 0 to 2 and 2 to 0. At column 2 a move left becomes a move right, at
    // column 8 the reverse, which keeps the winding path within columns 2 to 8.
    return deviating ? (dir + 2) % 4 : dir;
}

void ForestGrid::LayPath(DrawSource& draws)
{
    firstDoor = draws.Range(3, 8);
    secondDoor = draws.Range(3, 8);
    cells.fill(Empty);
    Set(firstDoor, 0, DoorCell);
    Set(secondDoor, gridsize - 1, DoorCell);
    Set(secondDoor, gridsize - 2, Path);

    int p = secondDoor;
    int i = 1; // the current row is 9 - i
    int dir = Forward;
    while (i < 6) {
        if (dir == Forward) {
            // A failed chance moves nothing and just draws again, so the path takes at least one
            // step sideways before it goes on.
            if (draws.Range(0, 101) <= deviation_chance) {
                dir = TurnIfDeviating(p, 2 * draws.Range(0, 2));
                p += dir - 1;
            }
        } else {
            dir = TurnIfDeviating(p, dir);
            if (draws.Range(0, 101) <= return_chance) {
                // Advances two rows at once: with i = 1 this fills row 7, and the Set below fills
                // row 6 with i = 3. Sideways steps thus happen in rows 8, 6 and 4, and the loop
                // ends with i = 7 at row 2.
                Set(p, 8 - i, Path);
                i += 2;
                dir = Forward;
            } else {
                p += dir - 1;
            }
        }
        Set(p, 9 - i, Path);
    }
    Set(p, 1, Path);
    // If the path already stands in the door's column, the loop below does not run and the step is
    // unused.
    const int step = firstDoor > p ? 1 : -1;
    for (int column = p; column != firstDoor;) {
        column += step;
        Set(column, 1, Path);
    }
}

void ForestGrid::Branch(DrawSource& draws)
{
    for (const int row : BranchRows) {
        // The second argument is the same row counted from row 9: 9 - 1 = 8 and 9 - 5 = 4.
        if (!BranchFrom(row, row == 8 ? 1 : 5, draws)) {
            return;
        }
    }
}

bool ForestGrid::BranchFrom(int row, int o, DrawSource& draws)
{
    if (draws.Range(0, 101) > branch_chance) {
        return true;
    }
    const int side = draws.Range(0, 2);
    int left = -1;
    int right = -1;
    for (int offset = 0; offset <= gridsize; ++offset) {
        if (AtIndex(row * gridsize + offset) == Path) {
            // Keeps the first path cell found as the left end, while the right end moves on to the
            // last.
            left = left < 0 ? offset : left;
            right = offset;
        }
    }
    if (left < 0) {
        return true;
    }
    const int first = row * gridsize + (side == 0 ? left - 1 : right + 1);
    if (AtIndex(first + gridsize) == Path || AtIndex(first - gridsize) == Path) {
        return false;
    }
    SetIndex(first, NewCell);
    int c2 = side == 0 ? left - 2 : right + 2;
    // With the right end at column 8, c2 is 10, and in row 8 that is index 90: column 0 of row 9.
    SetIndex(row * gridsize + c2, NewCell);
    for (int more = 0; more < 2; ++more) {
        if (draws.Range(0, 101) <= branch_die_chance) {
            return true;
        }
        if (draws.Range(0, 4) != 0) {
            ++o;
        } else {
            c2 += side == 0 ? -1 : 1;
        }
        const int index = (9 - o) * gridsize + c2;
        // Stops before placing a cell that would have the main path directly ahead. From c2 = 2 in
        // row 8, a step forward gives index 72 and tests index 62.
        if (index - gridsize > 0 && AtIndex(index - gridsize) == Path) {
            return true;
        }
        SetIndex(index, NewCell);
        if (o > 7) {
            return true;
        }
    }
    return true;
}

void ForestGrid::SettleNewCells()
{
    for (int& value : cells) {
        value = value == NewCell ? Path : value;
    }
}

bool ForestGrid::Taken(int column, int row) const
{
    // The column needs its own check, because At would read column 10 of row 3 as column 0 of row
    // 4.
    return column >= 0 && column < gridsize && row >= 0 && row < gridsize && At(column, row) > 0;
}

// Turns as every other tile turn: a dead end at 0 opens toward row - 1, a corner toward column + 1 and
// row - 1, a three-way is closed toward row + 1.
ForestTile ForestGrid::TileAt(int column, int row) const
{
    const bool east = Taken(column + 1, row);
    const bool west = Taken(column - 1, row);
    const bool north = Taken(column, row + 1);
    const bool south = Taken(column, row - 1);
    const int taken = (east ? 1 : 0) + (west ? 1 : 0) + (north ? 1 : 0) + (south ? 1 : 0);
    // The four-way default stays for four taken neighbours and also for a cell with none.
    ForestTile tile{column, row, ForestFourWay, 0};
    if (taken == 1) {
        tile.kind = ForestDeadEnd;
        tile.turn = north ? 180 : west ? 90 : east ? 270 : 0;
    } else if (taken == 2 && north && south) {
        tile.kind = ForestStraight;
    } else if (taken == 2 && east && west) {
        tile.kind = ForestStraight;
        tile.turn = 90;
    } else if (taken == 2) {
        tile.kind = ForestCorner;
        // West and north give 180, west and south 90, east and north -90, east and south 0.
        tile.turn = west ? (north ? 180 : 90) : (north ? -90 : 0);
    } else if (taken == 3) {
        tile.kind = ForestThreeWay;
        tile.turn = !south ? 180 : !west ? 270 : !east ? 90 : 0;
    }
    return tile;
}

std::vector<ForestTile> ForestGrid::Tiles() const
{
    std::vector<ForestTile> tiles;
    for (int column = 0; column < gridsize; ++column) {
        for (int row = 0; row < gridsize; ++row) {
            // Door cells get no tile, yet they count as neighbours, so the path tile beside one
            // opens toward it.
            if (At(column, row) == Path) {
                tiles.push_back(TileAt(column, row));
            }
        }
    }
    return tiles;
}

} // namespace facility
