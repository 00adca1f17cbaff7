#include "engine/backends/recast/RecastFlatTriangle.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace facility {

bool operator==(const RecastRowCells& a, const RecastRowCells& b)
{
    return a.row == b.row && a.first == b.first && a.last == b.last;
}

void PrintTo(const RecastRowCells& cells, std::ostream* out)
{
    *out << "{" << cells.row << ", " << cells.first << ", " << cells.last << "}";
}

namespace test {
namespace {

// Each case's cells are those Recast's own rasteriser gives the same triangle in the same grid, 8 columns and 6
// rows of 0.5 from (1, 2), quirks included: what hangs over the near edges folds into the first row and column,
// a corner or an edge on a boundary reaches the cell past it on some sides and not on others.
TEST(Nav_Rasterisation, FlatTrianglesCoverTheCellsRecastGivesThem)
{
    const RecastGrid grid{1.0F, 2.0F, 5.0F, 5.0F, 0.5F, 8, 6};
    struct Case {
        const char* name;
        std::array<std::array<float, 2>, 3> corners;
        std::vector<RecastRowCells> rows;
    };
    const Case cases[] = {
        {"half of an off-grid box top",
         {{{1.3F, 2.3F}, {3.7F, 2.3F}, {3.7F, 4.1F}}},
         {{0, 0, 5}, {1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 5, 5}}},
        {"its other half, sharing the diagonal cells",
         {{{1.3F, 2.3F}, {3.7F, 4.1F}, {1.3F, 4.1F}}},
         {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 5}, {4, 0, 5}}},
        {"slanted",
         {{{1.6F, 2.2F}, {4.6F, 3.1F}, {2.1F, 4.8F}}},
         {{0, 1, 3}, {1, 1, 6}, {2, 1, 7}, {3, 1, 6}, {4, 1, 4}, {5, 2, 3}}},
        {"hanging over the near edges",
         {{{0.2F, 1.1F}, {2.1F, 1.1F}, {0.2F, 3.3F}}},
         {{0, 0, 2}, {1, 0, 0}, {2, 0, 0}}},
        {"partly past the far edges", {{{3.6F, 3.6F}, {6.3F, 3.6F}, {6.3F, 6.1F}}}, {{3, 5, 7}, {4, 6, 7}, {5, 7, 7}}},
        {"rows wholly past the last column get none",
         {{{4.6F, 2.2F}, {6.1F, 2.2F}, {6.1F, 4.4F}}},
         {{0, 7, 7}, {1, 7, 7}}},
        {"missing the grid", {{{6.1F, 2.2F}, {7.1F, 2.2F}, {7.1F, 3.2F}}}, {}},
        {"a corner on a column boundary",
         {{{1.5F, 2.3F}, {3.7F, 2.3F}, {3.7F, 4.1F}}},
         {{0, 1, 5}, {1, 1, 5}, {2, 2, 5}, {3, 3, 5}, {4, 5, 5}}},
        {"an edge crossing the rows on column boundaries",
         {{{1.3F, 2.3F}, {3.3F, 4.3F}, {1.3F, 4.3F}}},
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}}},
        {"half of a box top on the grid lines",
         {{{1.5F, 2.5F}, {3.5F, 2.5F}, {3.5F, 4.0F}}},
         {{1, 1, 4}, {2, 2, 4}, {3, 3, 4}}},
        {"its other half", {{{1.5F, 2.5F}, {3.5F, 4.0F}, {1.5F, 4.0F}}}, {{1, 1, 2}, {2, 1, 3}, {3, 1, 4}}},
        {"no area",
         {{{1.3F, 2.3F}, {2.3F, 3.3F}, {3.3F, 4.3F}}},
         {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}}},
    };
    std::vector<RecastRowCells> rows;
    for (const Case& c : cases) {
        RecastFlatTriangle::Cover(grid, c.corners, rows);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

} // namespace
} // namespace test
} // namespace facility
