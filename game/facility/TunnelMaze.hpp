#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/DrawSource.hpp"

namespace facility {

// The kinds of tunnel tile, as indices into the generator's tile list.
enum TunnelTileKind : int {
    TunnelDeadEnd = 0,
    TunnelStraight = 1,
    TunnelCorner = 2,
    TunnelThreeWay = 3,
    TunnelFourWay = 4,
    TunnelElevator = 5,
    TunnelEntrance = 6,
};

// One tile of the maze: its cell, its kind and its turn about the vertical axis in degrees.
struct TunnelTile {
    int x = 0;
    int y = 0;
    int kind = TunnelDeadEnd;
    int turn = 0;

    friend bool operator==(const TunnelTile&, const TunnelTile&) = default;
};

// The maintenance tunnels of "room2tunnel" without the scene: a random walk of at least 100 cells on a 19-wide
// grid, each cell then counting its occupied neighbours, an entrance on the maze's left edge and two elevator
// cells on horizontal straights. Every draw comes from the given source in a fixed order, so the map seed
// fixes the maze. The steps are public so tests can run them on a grid they built.
class TunnelMaze {
public:
    static constexpr int gridsz = 19;
    static constexpr int CellCount = 400;
    // The value of the entrance cell.
    static constexpr int EntranceCell = 7;
    static constexpr int MinimumCells = 100;

    struct Cell {
        int x = 0;
        int y = 0;

        friend bool operator==(const Cell&, const Cell&) = default;
    };

    // Every step in order, with the tiles' turn draws last.
    static TunnelMaze Generate(DrawSource& draws);

    void Walk(DrawSource& draws);
    void CountNeighbours();
    void PlaceEntrance(DrawSource& draws);
    // False when fewer than two distinct cells qualify; the maze is built all the same.
    bool FindElevatorCells();
    void PlanTiles(DrawSource& draws);

    // Reads outside the grid give 0.
    [[nodiscard]] int At(int x, int y) const;
    void Set(int x, int y, int value);
    [[nodiscard]] bool Occupied(int x, int y) const { return At(x, y) != 0; }
    [[nodiscard]] int OccupiedCount() const;

    [[nodiscard]] const std::array<int, CellCount>& grid() const { return cells; }
    [[nodiscard]] std::optional<Cell> entrance() const { return entranceCell; }
    [[nodiscard]] std::optional<Cell> firstElevator() const { return elevatorA; }
    [[nodiscard]] std::optional<Cell> secondElevator() const { return elevatorB; }
    [[nodiscard]] bool elevatorsFound() const { return elevatorA && elevatorB && *elevatorA != *elevatorB; }
    // In tile order: rows 0 to 18, and in each row columns 0 to 18.
    [[nodiscard]] const std::vector<TunnelTile>& tiles() const { return tileList; }

private:
    // One straight run of the walk; returns how many cells it added.
    int WalkSegment(int steps);
    [[nodiscard]] bool IsEntranceCandidate(int x, int y) const;
    [[nodiscard]] bool IsElevatorCell(int x, int y) const;
    [[nodiscard]] bool IsElevator(int x, int y) const;
    [[nodiscard]] TunnelTile PlanTile(int x, int y, DrawSource& draws) const;

    std::array<int, CellCount> cells{};
    int walkX = 0;
    int walkY = 0;
    int direction = 0;
    std::optional<Cell> entranceCell;
    std::optional<Cell> elevatorA;
    std::optional<Cell> elevatorB;
    std::vector<TunnelTile> tileList;
};

} // namespace facility
