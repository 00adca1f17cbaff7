/*
 * Generates a tunnel layout on a square grid and turns it into a list of tiles. Walk marks cells
 * with 1, CountNeighbours replaces the marks with neighbour counts, and PlaceEntrance adds a cell
 * and raises one count. The elevator search and PlanTiles read the result, so the steps of
 * Generate must keep their order. All chance comes from one DrawSource; adding, removing or
 * reordering a draw changes the maze that a given sequence yields.
 */
#include "game/facility/TunnelMaze.hpp"

namespace facility {

namespace {

// Walk directions: 0 toward x + 1, 1 toward y + 1, 2 toward x - 1, 3 toward y - 1.
constexpr int WalkEdgeLow = 1;
constexpr int WalkEdgeHigh = 17;

} // namespace

TunnelMaze TunnelMaze::Generate(DrawSource& draws)
{
    TunnelMaze maze;
    maze.Walk(draws);
    maze.CountNeighbours();
    maze.PlaceEntrance(draws);
    maze.FindElevatorCells();
    maze.PlanTiles(draws);
    return maze;
}

// A negative coordinate reads as 0, so neighbour tests need no check of their own at the low
// edges.
int TunnelMaze::At(int x, int y) const
{
    const int index = x + gridsz * y;
    if (x < 0 || y < 0 || index < 0 || index >= CellCount) {
        return 0;
    }
    return cells[static_cast<std::size_t>(index)];
}

void TunnelMaze::Set(int x, int y, int value)
{
    const int index = x + gridsz * y;
    if (x >= 0 && y >= 0 && index >= 0 && index < CellCount) {
        cells[static_cast<std::size_t>(index)] = value;
    }
}

int TunnelMaze::OccupiedCount() const
{
    int count = 0;
    for (const int value : cells) {
        count += value != 0 ? 1 : 0;
    }
    return count;
}

void TunnelMaze::Walk(DrawSource& draws)
{
    const int s = draws.Range(0, 2);
    const int i = draws.Range(-2, 3);
    const int j = draws.Range(-2, 3);
    walkX = 9 + i;
    walkY = 9 + j;
    Set(walkX, walkY, 1);
    direction = 2 * s;
    // The second cell lies behind the start: direction 2 walks toward x - 1, so x + 1 is marked.
    // Both cells are already in count, which therefore starts at 2.
    Set(direction == 2 ? walkX + 1 : walkX - 1, walkY, 1);
    int count = 2;
    while (count < MinimumCells) {
        const int len = draws.Range(1, 6);
        const int sh = draws.Range(1, 3);
        // A len of 3 and an sh of 2 give 12 steps. Only newly marked cells are added, so crossing
        // old ground does not bring the loop nearer its end.
        count += WalkSegment(len << sh);
        const int t = draws.Range(0, 2);
        // Turns a quarter either way: from 0 to 3 or to 1. Adding 3 avoids the negative remainder
        // that direction - 1 could give.
        direction = t == 0 ? (direction + 3) % 4 : (direction + 1) % 4;
    }
}

// A segment stops one cell short of the edge on odd steps, so the walk only reaches the outer cells on even
// ones.
int TunnelMaze::WalkSegment(int steps)
{
    int added = 0;
    for (int l = 1; l <= steps; ++l) {
        // From x = 15 in direction 0, step 1 reaches 16, step 2 reaches 17 and step 3 stops; from
        // x = 16, step 1 stops at once.
        const int b = l % 2;
        switch (direction) {
        case 0:
            if (walkX >= WalkEdgeHigh - b) {
                return added;
            }
            ++walkX;
            break;
        case 1:
            if (walkY >= WalkEdgeHigh - b) {
                return added;
            }
            ++walkY;
            break;
        case 2:
            if (walkX <= WalkEdgeLow + b) {
                return added;
            }
            --walkX;
            break;
        default:
            if (walkY <= WalkEdgeLow + b) {
                return added;
            }
            --walkY;
            break;
        }
        if (At(walkX, walkY) == 0) {
            Set(walkX, walkY, 1);
            ++added;
        }
    }
    return added;
}

void TunnelMaze::CountNeighbours()
{
    for (int y = 0; y < gridsz; ++y) {
        for (int x = 0; x < gridsz; ++x) {
            if (!Occupied(x, y)) {
                continue;
            }
            const int neighbours = (Occupied(x, y + 1) ? 1 : 0) + (Occupied(x, y - 1) ? 1 : 0) +
                                   (Occupied(x + 1, y) ? 1 : 0) + (Occupied(x - 1, y) ? 1 : 0);
            // The walk joins all its cells, so each count is at least 1 and no cell turns empty
            // while its neighbours are still to be counted.
            Set(x, y, neighbours);
        }
    }
}

bool TunnelMaze::IsEntranceCandidate(int x, int y) const
{
    return Occupied(x, y) && At(x, y + 1) <= 2 && At(x, y - 1) <= 2;
}

void TunnelMaze::PlaceEntrance(DrawSource& draws)
{
    int column = -1;
    for (int x = 0; x < gridsz && column < 0; ++x) {
        for (int y = 0; y < gridsz; ++y) {
            if (Occupied(x, y)) {
                column = x;
                break;
            }
        }
    }
    bool anyCandidate = false;
    for (int y = 0; y < gridsz; ++y) {
        anyCandidate = anyCandidate || (column >= 0 && IsEntranceCandidate(column, y));
    }
    // Without this return the loop below would never end, as no cell could draw.
    if (!anyCandidate) {
        return;
    }
    // Every candidate draws until one of them draws a 1.
    while (true) {
        for (int y = 0; y < gridsz; ++y) {
            if (!IsEntranceCandidate(column, y) || draws.Range(0, 2) != 1) {
                continue;
            }
            // The count goes up because the entrance becomes a new neighbour. The walk keeps to x
            // of 1 or more, so column - 1 is still inside the grid.
            Set(column, y, At(column, y) + 1);
            Set(column - 1, y, EntranceCell);
            entranceCell = Cell{column - 1, y};
            return;
        }
    }
}

bool TunnelMaze::IsElevatorCell(int x, int y) const
{
    const int left = At(x - 1, y);
    const int right = At(x + 1, y);
    return At(x, y) == 2 && left != 0 && left <= 2 && right != 0 && right <= 2 && !Occupied(x - 1, y - 1) &&
           !Occupied(x + 1, y - 1) && !Occupied(x - 1, y + 1);
}

bool TunnelMaze::FindElevatorCells()
{
    for (int y = 0; y < gridsz; ++y) {
        for (int x = 0; x < gridsz; ++x) {
            if (!IsElevatorCell(x, y)) {
                continue;
            }
            // The first match in row order becomes A and the last one B; with a single match both
            // name the same cell.
            if (!elevatorA) {
                elevatorA = Cell{x, y};
            }
            elevatorB = Cell{x, y};
        }
    }
    return elevatorsFound();
}

bool TunnelMaze::IsElevator(int x, int y) const
{
    const Cell cell{x, y};
    return (elevatorA && *elevatorA == cell) || (elevatorB && *elevatorB == cell);
}

void TunnelMaze::PlanTiles(DrawSource& draws)
{
    tileList.clear();
    for (int y = 0; y < gridsz; ++y) {
        for (int x = 0; x < gridsz; ++x) {
            if (Occupied(x, y)) {
                tileList.push_back(PlanTile(x, y, draws));
            }
        }
    }
}

TunnelTile TunnelMaze::PlanTile(int x, int y, DrawSource& draws) const
{
    const int value = At(x, y);
    const bool east = Occupied(x + 1, y);
    const bool west = Occupied(x - 1, y);
    const bool north = Occupied(x, y + 1);
    const bool south = Occupied(x, y - 1);
    TunnelTile tile{x, y, TunnelFourWay, 0};
    if (value == 1 || value == EntranceCell) {
        tile.kind = value - 1;
        tile.turn = east ? -90 : west ? 90 : north ? 180 : 0;
    } else if (value == 2 && west && east) {
        tile.kind = IsElevator(x, y) ? TunnelElevator : TunnelStraight;
        // A draw of 0 gives 90 and a draw of 1 gives 270; both turns lie along x.
        tile.turn = 180 * draws.Range(0, 2) + 90;
    } else if (value == 2 && south && north) {
        tile.kind = TunnelStraight;
        tile.turn = 180 * draws.Range(0, 2);
    } else if (value == 2) {
        tile.kind = TunnelCorner;
        tile.turn = north ? (east ? 0 : -90) : (east ? 90 : 180);
    } else if (value == 3) {
        tile.kind = TunnelThreeWay;
        // The missing side sets the turn: no south gives -90, no north 90, no east 180 and no west
        // 0.
        tile.turn = !south ? -90 : !north ? 90 : !east ? 180 : 0;
    } else {
        tile.turn = 90 * draws.Range(0, 4);
    }
    return tile;
}

} // namespace facility
