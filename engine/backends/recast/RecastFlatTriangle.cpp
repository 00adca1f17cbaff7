#include "engine/backends/recast/RecastFlatTriangle.hpp"

#include <algorithm>
#include <utility>

namespace facility {

namespace {

// A convex polygon on the xz plane: a triangle clipped by at most two rows and two columns, with room for the
// corners Recast repeats where they lie on a boundary.
struct Polygon {
    static constexpr int maxCorners = 12;
    std::array<std::array<float, 2>, maxCorners> corners{};
    int count = 0;

    void Add(const std::array<float, 2>& corner) { corners[static_cast<std::size_t>(count++)] = corner; }
};

// Splits `polygon` at `boundary` along `axis` (0: x, 1: z) as Recast does: `below` gets what lies at or before
// the boundary, `above` what lies at or past it; corners on the boundary go to both.
void Split(const Polygon& polygon, float boundary, std::size_t axis, Polygon& below, Polygon& above)
{
    std::array<float, Polygon::maxCorners> distance{};
    for (int i = 0; i < polygon.count; ++i) {
        distance[static_cast<std::size_t>(i)] = boundary - polygon.corners[static_cast<std::size_t>(i)][axis];
    }
    below.count = 0;
    above.count = 0;
    for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i, ++i) {
        const auto& from = polygon.corners[static_cast<std::size_t>(j)];
        const auto& to = polygon.corners[static_cast<std::size_t>(i)];
        const float fromDistance = distance[static_cast<std::size_t>(j)];
        const float toDistance = distance[static_cast<std::size_t>(i)];
        if ((fromDistance >= 0) != (toDistance >= 0)) {
            const float s = fromDistance / (fromDistance - toDistance);
            const std::array<float, 2> crossing{from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s};
            below.Add(crossing);
            above.Add(crossing);
            if (toDistance > 0) {
                below.Add(to);
            } else if (toDistance < 0) {
                above.Add(to);
            }
            continue;
        }
        if (toDistance >= 0) {
            below.Add(to);
            if (toDistance != 0) {
                continue;
            }
        }
        above.Add(to);
    }
}

// The far boundary of column `x` (or row), computed as Recast computes it.
float FarBoundary(float min, int index, float cellSize)
{
    return (min + static_cast<float>(index) * cellSize) + cellSize;
}

bool CornerOnColumnBoundary(const Polygon& part, const RecastGrid& grid, float inverseCell)
{
    for (int i = 0; i < part.count; ++i) {
        const float x = part.corners[static_cast<std::size_t>(i)][0];
        const int column = static_cast<int>((x - grid.minX) * inverseCell);
        for (int boundary = column - 2; boundary <= column + 1; ++boundary) {
            if (FarBoundary(grid.minX, boundary, grid.cellSize) == x) {
                return true;
            }
        }
    }
    return false;
}

void AddCell(std::vector<RecastRowCells>& rows, int row, int column)
{
    if (!rows.empty() && rows.back().row == row && rows.back().last == column - 1) {
        rows.back().last = column;
        return;
    }
    rows.push_back({row, column, column});
}

// Recast's clipping of a row's part into each column, for a part with a corner on a column boundary.
void CoverCellByCell(Polygon part, const RecastGrid& grid, int row, int firstColumn, int lastColumn,
                     std::vector<RecastRowCells>& rows)
{
    Polygon cell;
    Polygon rest;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        Split(part, FarBoundary(grid.minX, x, grid.cellSize), 0, cell, rest);
        std::swap(part, rest);
        if (cell.count >= 3) {
            AddCell(rows, row, x);
        }
    }
}

} // namespace

// Recast takes the rows from the one its lowest corner falls in, each row's part being what is left of the
// triangle below the row's far boundary, and the columns of each part from its least to its greatest x likewise.
// With no corner of the part on a column boundary, that clipping reaches the first column when the part starts at
// or before its far boundary, and every later column whose near boundary the part reaches past.
void RecastFlatTriangle::Cover(const RecastGrid& grid, const std::array<std::array<float, 2>, 3>& corners,
                               std::vector<RecastRowCells>& rows)
{
    rows.clear();
    const auto [lowX, highX] = std::minmax({corners[0][0], corners[1][0], corners[2][0]});
    const auto [lowZ, highZ] = std::minmax({corners[0][1], corners[1][1], corners[2][1]});
    if (lowX > grid.maxX || highX < grid.minX || lowZ > grid.maxZ || highZ < grid.minZ) {
        return;
    }
    const float inverseCell = 1.0F / grid.cellSize;
    const int firstRow = std::clamp(static_cast<int>((lowZ - grid.minZ) * inverseCell), 0, grid.height - 1);
    const int lastRow = std::clamp(static_cast<int>((highZ - grid.minZ) * inverseCell), 0, grid.height - 1);
    Polygon rest;
    for (const auto& corner : corners) {
        rest.Add(corner);
    }
    Polygon part;
    Polygon next;
    for (int row = firstRow; row <= lastRow; ++row) {
        Split(rest, FarBoundary(grid.minZ, row, grid.cellSize), 1, part, next);
        std::swap(rest, next);
        if (part.count < 3) {
            continue;
        }
        float minX = part.corners[0][0];
        float maxX = minX;
        for (int i = 1; i < part.count; ++i) {
            minX = std::min(minX, part.corners[static_cast<std::size_t>(i)][0]);
            maxX = std::max(maxX, part.corners[static_cast<std::size_t>(i)][0]);
        }
        const int firstColumn = std::clamp(static_cast<int>((minX - grid.minX) * inverseCell), 0, grid.width - 1);
        const int lastColumn = std::clamp(static_cast<int>((maxX - grid.minX) * inverseCell), 0, grid.width - 1);
        if (CornerOnColumnBoundary(part, grid, inverseCell)) {
            CoverCellByCell(part, grid, row, firstColumn, lastColumn, rows);
            continue;
        }
        int last = firstColumn;
        while (last < lastColumn && maxX > FarBoundary(grid.minX, last, grid.cellSize)) {
            ++last;
        }
        const int first = minX <= FarBoundary(grid.minX, firstColumn, grid.cellSize) ? firstColumn : firstColumn + 1;
        if (first <= last) {
            rows.push_back({row, first, last});
        }
    }
}

} // namespace facility
