#pragma once

#include "engine/core/DrawSource.hpp"
#include "game/facility/FacilityLayout.hpp"

namespace facility {

// Computes a facility's layout from its seed: the door codes, the corridor walk with its halls and
// checkpoint cells, the count of rooms of each shape per zone, the extra dead ends, a forced four-way and
// corner per zone, MaxRooms and the forced room names. Every draw comes from the given source, in a fixed
// order, so one seed always means one facility. The steps are public so tests can run them on a grid they
// built.
class LayoutGenerator {
public:
    LayoutGenerator(FacilityLayout& target, DrawSource& source) : layout(target), draws(source) {}

    // Seeds `draws` with `seed` and runs every step in order.
    static FacilityLayout Generate(int seed, DrawSource& draws);

    // A corridor row to lay: its column before the shift and its grid row.
    struct WalkStep {
        int x;
        int y;
    };

    void DrawCodes();
    // Marks the start cells and walks from row 16 down until the walk passes row 2.
    void Walk();
    // Lays one corridor row with its halls; returns the next corridor column and row.
    WalkStep WalkRow(WalkStep at);
    void Count();
    void AddDeadEnds();
    void ForceRoom4(int zone);
    void ForceRoom2C(int zone);
    void ComputeMaxRooms();

private:
    struct Cell {
        int x;
        int y;
    };

    // Reads outside the grid give 0.
    [[nodiscard]] int At(int x, int y) const;
    [[nodiscard]] int At(Cell cell) const { return At(cell.x, cell.y); }
    [[nodiscard]] bool Occupied(int x, int y) const { return At(x, y) >= 1; }
    [[nodiscard]] int OccupiedNeighbours(int x, int y) const;
    // Both horizontal or both vertical neighbours occupied.
    [[nodiscard]] bool IsStraight(int x, int y) const;
    void Set(Cell cell, int value);
    void MakeHall(int start, int end, int y, int h, int attempt);
    bool TryAddDeadEnd(int x, int y, int zone);
    bool TryForceRoom4At(int j, int m, int zone);
    bool TryForceRoom2CAt(int c, int m, int zone);
    int& CountOf(int shape, int zone) { return layout.counts.at(shape).at(zone); }

    FacilityLayout& layout;
    DrawSource& draws;
    // The column the next corridor starts from: the last full-length hall of the row.
    int nextCorridorColumn = 9;
};

} // namespace facility
