#pragma once

#include <array>
#include <vector>

namespace facility {

// The cells of a heightfield's grid on the xz plane, as Recast lays them out: `width` columns along x and `height`
// rows along z of `cellSize`, from `min` to `max`.
struct RecastGrid {
    float minX = 0.0F;
    float minZ = 0.0F;
    float maxX = 0.0F;
    float maxZ = 0.0F;
    float cellSize = 1.0F;
    int width = 0;
    int height = 0;
};

// A run of cells in one row, from column `first` to `last`.
struct RecastRowCells {
    int row = 0;
    int first = 0;
    int last = 0;
};

// The cells Recast's rasteriser gives a span when it rasterises a flat triangle (all corners at one height).
// Recast clips the triangle into rows, then each row's part into every cell, to find the span's height in each
// cell; a flat triangle's span is the same in every cell, so only which cells the parts reach matters. The level is
// mostly boxes, and their flat tops and bottoms are most of the cells a tile rasterises.
//
// The rows are clipped here as Recast clips them, in the same float arithmetic, so that each row's part, and with
// it every cell on the part's edges, comes out as Recast's does. Between a part's first and last column every
// cell is reached unless a corner of the part lies on a column boundary; only such rows are clipped cell by cell.
class RecastFlatTriangle {
public:
    // The triangle's corners as (x, z), in the order Recast is given them; `rows` is filled, empty where the
    // triangle misses the grid.
    static void Cover(const RecastGrid& grid, const std::array<std::array<float, 2>, 3>& corners,
                      std::vector<RecastRowCells>& rows);
};

} // namespace facility
