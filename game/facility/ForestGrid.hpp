#pragma once

#include <array>
#include <vector>

#include "engine/core/DrawSource.hpp"

namespace facility {

// The kinds of forest ground tile, as indices into the generator's tile list.
enum ForestTileKind : int {
    ForestDeadEnd = 0,
    ForestStraight = 1,
    ForestCorner = 2,
    ForestThreeWay = 3,
    ForestFourWay = 4,
};

// One ground tile: its cell, its kind and its turn about the vertical axis in degrees.
struct ForestTile {
    int column = 0;
    int row = 0;
    int kind = ForestDeadEnd;
    int turn = 0;

    friend bool operator==(const ForestTile&, const ForestTile&) = default;
};

// The forest's 10 by 10 grid without the scene: a path winding from the door in row 9 to the door in row 0,
// with short side branches from rows 8 and 4. Every draw comes from the given source in a fixed order. Cells
// are addressed by index (column + 10 × row), and branch cells computed past an edge land in the neighbouring
// row, as the forest has always been built.
class ForestGrid {
public:
    static constexpr int gridsize = 10;
    static constexpr int deviation_chance = 40;
    static constexpr int branch_chance = 65;
    static constexpr int branch_die_chance = 18;
    static constexpr int max_deviation_distance = 3;
    static constexpr int return_chance = 27;
    static constexpr int center = 5;
    static constexpr int CellCount = 101;

    static constexpr int Empty = 0;
    static constexpr int Path = 1;
    static constexpr int DoorCell = 3;
    static constexpr int NewCell = -1;

    // Every step in order.
    static ForestGrid Generate(DrawSource& draws);

    // The path from the second door up to row 1 and across to the first door.
    void LayPath(DrawSource& draws);
    void Branch(DrawSource& draws);
    void SettleNewCells();

    // Reads outside the index range give 0.
    [[nodiscard]] int At(int column, int row) const { return AtIndex(column + gridsize * row); }
    [[nodiscard]] int AtIndex(int index) const;
    void SetIndex(int index, int value);
    void Set(int column, int row, int value) { SetIndex(column + gridsize * row, value); }

    // The ground tile of a path cell: its kind from how many neighbours (door cells included) are taken, and its
    // turn.
    [[nodiscard]] ForestTile TileAt(int column, int row) const;
    // Every path cell's tile in placing order: columns 0 to 9, and in each column rows 0 to 9.
    [[nodiscard]] std::vector<ForestTile> Tiles() const;

    [[nodiscard]] const std::array<int, CellCount>& grid() const { return cells; }
    // The door columns of row 0 and row 9.
    [[nodiscard]] int firstDoorColumn() const { return firstDoor; }
    [[nodiscard]] int secondDoorColumn() const { return secondDoor; }

private:
    // Sideways moves that would take the path too far from the centre turn back.
    [[nodiscard]] static int TurnIfDeviating(int pathx, int dir);
    // False when the first cell lies beside the path of the row behind or ahead, which ends all branching.
    bool BranchFrom(int row, int o, DrawSource& draws);
    [[nodiscard]] bool Taken(int column, int row) const;

    std::array<int, CellCount> cells{};
    int firstDoor = 0;
    int secondDoor = 0;
};

} // namespace facility
