/*
 * Checks the Bounds box: building it, asking for overlap and containment, growing it and
 * transforming it. Faces belong to the box, so boxes that touch overlap and a point on a face is
 * inside. Comparisons are exact except after a rotation, where rounding calls for a tolerance.
 */
#include "engine/core/Bounds.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace facility {
namespace {

TEST(Core_Bounds, CornersCenterAndSize)
{
    // The constructor takes the centre and the full size, not the half size: on x, 1 - 4 / 2 = -1
    // and 1 + 4 / 2 = 3.
    const Bounds box({1, 2, 3}, {4, 6, 8});
    EXPECT_EQ(box.min, Vector3(-1, -1, -1));
    EXPECT_EQ(box.max, Vector3(3, 5, 7));
    EXPECT_EQ(box.Center(), Vector3(1, 2, 3));
    EXPECT_EQ(box.Extents(), Vector3(2, 3, 4));
    EXPECT_EQ(box.Size(), Vector3(4, 6, 8));
    EXPECT_EQ(Bounds::FromMinMax({-1, -1, -1}, {3, 5, 7}), box);
}

TEST(Core_Bounds, TouchingCountsAsOverlap)
{
    // Rooms on the 20.5 grid share faces, edges and corners with their neighbours.
    const Bounds room = Bounds::FromMinMax({0, 0, 0}, {20.5F, 5, 20.5F});
    struct Case {
        const char* name;
        Bounds other;
        bool intersects;
    };
    // Each gap row is apart on a single axis and overlaps on the other two, so leaving any one
    // axis out of the check would fail a row.
    const Case cases[] = {
        {"sharing a face", Bounds::FromMinMax({20.5F, 0, 0}, {41, 5, 20.5F}), true},
        {"sharing an edge", Bounds::FromMinMax({20.5F, 0, 20.5F}, {41, 5, 41}), true},
        {"sharing a corner", Bounds::FromMinMax({20.5F, 5, 20.5F}, {41, 10, 41}), true},
        {"overlapping", Bounds::FromMinMax({10, 1, 10}, {30, 2, 30}), true},
        {"inside", Bounds::FromMinMax({1, 1, 1}, {2, 2, 2}), true},
        {"a flat box on the face", Bounds::FromMinMax({20.5F, 1, 1}, {20.5F, 2, 2}), true},
        {"a gap on x", Bounds::FromMinMax({20.6F, 0, 0}, {41, 5, 20.5F}), false},
        {"a gap on y only", Bounds::FromMinMax({0, 5.01F, 0}, {20.5F, 9, 20.5F}), false},
        {"a gap on z only", Bounds::FromMinMax({0, 0, -3}, {20.5F, 5, -0.01F}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(room.Intersects(c.other), c.intersects) << c.name;
        // Asking both ways catches a comparison that counts touching on one side only.
        EXPECT_EQ(c.other.Intersects(room), c.intersects) << c.name << " (other way)";
    }
}

TEST(Core_Bounds, ContainsIncludesTheFaces)
{
    const Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_TRUE(box.Contains({2, 1, 2}));
    EXPECT_FALSE(box.Contains({2.001F, 1, 1}));
    EXPECT_FALSE(box.Contains({1, -0.001F, 1}));
}

TEST(Core_Bounds, EncapsulateGrowsJustEnough)
{
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    // Only the sides the point lies beyond may move: max.x goes to 3 and min.y to -2, while z =
    // 0.5 is already inside.
    box.Encapsulate(Vector3(3, -2, 0.5F));
    EXPECT_EQ(box, Bounds::FromMinMax({0, -2, 0}, {3, 1, 1}));
    box.Encapsulate(Bounds::FromMinMax({-1, 0, 0}, {0.5F, 0.5F, 4}));
    EXPECT_EQ(box, Bounds::FromMinMax({-1, -2, 0}, {3, 1, 4}));

    // Points added stay inside, exactly, however awkward their coordinates.
    Bounds hull({0.1F, 0.2F, 0.3F}, Vec3::zero);
    const Vector3 points[] = {{0.7F, -1.3F, 20.5F}, {-41.1F, 0.33F, 1e-3F}, {1e4F, 3.3F, -0.1F}};
    for (const auto& p : points) {
        hull.Encapsulate(p);
    }
    // A second loop, so that the early points are checked after the later ones have grown the box.
    for (const auto& p : points) {
        EXPECT_TRUE(hull.Contains(p));
    }
}

} // namespace
} // namespace facility

namespace facility {
namespace {

TEST(Core_Bounds, TransformedHoldsTheTurnedAndMovedCorners)
{
    const Bounds box = Bounds::FromMinMax({-1, -2, -3}, {1, 2, 3});
    // The right-hand matrix applies first: the box turns about y, then moves by 10. The turn swaps
    // the half sizes 1 and 3 of x and z, so x runs from 10 - 3 = 7 to 13 and z from -1 to 1.
    const Matrix4 turnedAndMoved = glm::translate(Matrix4(1.0F), Vector3(10, 0, 0)) * glm::mat4_cast(Euler(0, 90, 0));
    const Bounds moved = box.Transformed(turnedAndMoved);
    EXPECT_NEAR(moved.min.x, 7.0F, 1e-5F);
    EXPECT_NEAR(moved.max.x, 13.0F, 1e-5F);
    EXPECT_NEAR(moved.min.z, -1.0F, 1e-5F);
    EXPECT_NEAR(moved.max.z, 1.0F, 1e-5F);
    EXPECT_NEAR(moved.max.y, 2.0F, 1e-5F);
}

} // namespace
} // namespace facility
