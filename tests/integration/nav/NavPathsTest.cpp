/*
 * Tests building a mesh and querying paths and nearest points on it, without agents or obstacles.
 * Where only the finished mesh matters, NavTestWorld supplies it. The tests of the build itself
 * create a world and call StartBuild and PollBuild on their own, because workers do the building
 * and the result becomes usable only through polling.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "engine/core/Log.hpp"
#include "tests/integration/nav/NavTestWorld.hpp"

namespace facility::test {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << name;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << name;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << name;
}

TEST(Nav_Paths, CompletePartialAndInvalid)
{
    NavTestWorld joined(TwoRooms());
    // The argument breaks the corridor, so the second room can't be reached in this world.
    NavTestWorld broken(TwoRooms(3.0F));
    ASSERT_TRUE(joined.nav->HasData());
    ASSERT_TRUE(broken.nav->HasData());

    struct Case {
        const char* name;
        // A reference, so both worlds above have to outlive the table.
        NavigationWorld& nav;
        Vector3 from;
        Vector3 to;
        NavPathStatus status;
        Vector3 lastCorner;
    };
    // The path across the gap ends near x = 8.1, the last point it can reach on the way to 20, and
    // is Partial. If either end has no mesh near it, the result is Invalid instead, even if the
    // other end is fine.
    const Case cases[] = {
        {"through the corridor", *joined.nav, {-2, 0, 3}, {22, 0, -3}, NavPathStatus::Complete, {22, 0, -3}},
        {"within one room", *joined.nav, {-2, 0, -2}, {2, 0, 2}, NavPathStatus::Complete, {2, 0, 2}},
        {"up to the gap", *broken.nav, {0, 0, 0}, {20, 0, 0}, NavPathStatus::Partial, {8.1F, 0, 0}},
        {"a start off the mesh", *joined.nav, {0, 30, 0}, {20, 0, 0}, NavPathStatus::Invalid, {}},
        {"a start far away", *joined.nav, {60, 0, 60}, {20, 0, 0}, NavPathStatus::Invalid, {}},
        {"an end off the mesh", *joined.nav, {0, 0, 0}, {60, 0, 60}, NavPathStatus::Invalid, {}},
    };
    for (const Case& c : cases) {
        std::array<Vector3, 16> corners{};
        const NavPathResult result = c.nav.CalculatePath(c.from, c.to, corners);
        EXPECT_EQ(result.status, c.status) << c.name;
        // An invalid path has no corners, so there is no first or last one to compare.
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_EQ(result.cornerCount, 0U) << c.name;
            continue;
        }
        // Start and end are the least a usable path holds. Stopping here also keeps the index of
        // the last corner from wrapping round when the count is 0.
        ASSERT_GE(result.cornerCount, 2U) << c.name;
        ExpectNear(corners[0], c.from, 0.3F, c.name);
        ExpectNear(corners[result.cornerCount - 1], c.lastCorner, 0.3F, c.name);
    }
}

TEST(Nav_Paths, ParallelBuildsGiveTheSamePathAsOneWorker)
{
    NavBuildSettings single = SmallTiles();
    single.workerThreads = 1;
    NavBuildSettings many = SmallTiles();
    many.workerThreads = 8;
    NavTestWorld one(TwoRooms(), single);
    NavTestWorld all(TwoRooms(), many);
    std::array<Vector3, 16> a{};
    std::array<Vector3, 16> b{};
    const auto first = one.nav->CalculatePath({-3, 0, 4}, {23, 0, -4}, a);
    const auto second = all.nav->CalculatePath({-3, 0, 4}, {23, 0, -4}, b);
    // Must hold before the loop, which uses the first count to index both arrays.
    ASSERT_EQ(first.cornerCount, second.cornerCount);
    for (std::size_t i = 0; i < first.cornerCount; ++i) {
        // Exact equality without a tolerance: the number of workers, 1 or 8, must not change the
        // result at all.
        EXPECT_EQ(a[i], b[i]) << i;
    }
}

TEST(Nav_Paths, BuildsAreSwappedInWhenPolled)
{
    auto nav = CreateRecastNavigationWorld();
    ASSERT_TRUE(nav->StartBuild(TwoRooms(), SmallTiles()).ok());
    // Nothing has polled yet, so there must be no data, however far the workers have got.
    EXPECT_FALSE(nav->HasData());
    // The workers run on real time: poll as frames would, for at most a minute.
    NavBuildProgress progress = nav->PollBuild();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The deadline turns a build that never finishes into a failed state check below instead of an
    // endless loop.
    while (progress.state == NavBuildState::Building && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        progress = nav->PollBuild();
    }
    EXPECT_EQ(progress.state, NavBuildState::Ready);
    EXPECT_EQ(progress.tilesDone, progress.tilesTotal);
    EXPECT_GT(progress.tilesTotal, 4);
    EXPECT_TRUE(nav->HasData());

    // Clearing takes the world back to having no mesh, where a query yields Invalid.
    nav->Clear();
    EXPECT_FALSE(nav->HasData());
    std::array<Vector3, 4> corners{};
    EXPECT_EQ(nav->CalculatePath({0, 0, 0}, {1, 0, 1}, corners).status, NavPathStatus::Invalid);
}

TEST(Nav_Paths, UnusableBuildsFailWithAReason)
{
    auto nav = CreateRecastNavigationWorld();
    const ScopedLogCapture log;
    EXPECT_FALSE(nav->StartBuild(NavGeometry{}, SmallTiles()).ok());
    NavGeometry broken = TwoRooms();
    // The first index points far past the vertices of the two rooms. The two after it complete a
    // triangle, so the index count is still a multiple of three and only the range is wrong.
    broken.indices.push_back(9999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(nav->StartBuild(broken, SmallTiles()).ok());
    // So many tiny tiles that polygon references run out of bits.
    NavBuildSettings tiny = SmallTiles();
    // Polygon references share a fixed number of bits between tile and polygon numbers. Small
    // tiles on a floor 2000 units wide give a huge tile count, and up to 64 layers for each
    // multiply it further.
    tiny.tileSize = 8;
    tiny.maxLayersPerTile = 64;
    NavGeometry huge;
    huge.AddBox({0, -0.5F, 0}, {2000, 1, 2000});
    EXPECT_FALSE(nav->StartBuild(huge, tiny).ok());
    // The refusal is not only returned by StartBuild: a later poll reports it as well, and no data
    // appears.
    EXPECT_EQ(nav->PollBuild().state, NavBuildState::Failed);
    EXPECT_FALSE(nav->HasData());
}

TEST(Nav_Paths, NearestPointOnTheMesh)
{
    NavTestWorld world(TwoRooms());
    // The floor is 1.5 below the point and within the search range of 2. From a height of 10, as
    // in the last check, it is out of reach and the result is empty.
    const auto above = world.nav->NearestPoint({1, 1.5F, 1}, {2, 2, 2});
    ASSERT_TRUE(above.has_value());
    ExpectNear(*above, {1, 0, 1}, 0.2F, "straight below");
    EXPECT_FALSE(world.nav->NearestPoint({1, 10, 1}, {2, 2, 2}).has_value());
}

} // namespace
} // namespace facility::test
