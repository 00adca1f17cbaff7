/*
 * Drives a navigation world directly, without scene components. The obstacle tests cut boxes out
 * of a mesh and observe the effect through path statuses or through how far the nearest mesh point
 * lies from a probe. The agent tests let time pass with RunFor and read the agent's state.
 * Obstacle changes are followed by an Update before the mesh is queried, and each test has a world
 * of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/integration/nav/NavTestWorld.hpp"

namespace facility::test {
namespace {

// Only the status matters to the callers, so the corners go into a local buffer that is thrown
// away.
NavPathStatus PathStatus(NavigationWorld& nav, const Vector3& from, const Vector3& to)
{
    std::array<Vector3, 32> corners{};
    return nav.CalculatePath(from, to, corners).status;
}

TEST(Nav_Obstacles, AClosedDoorBlocksTheCorridorUntilItOpens)
{
    NavTestWorld world(TwoRooms());
    const Vector3 a{0, 0, 0};
    const Vector3 b{20, 0, 0};
    // The box is thin along x and long along z, so it stands across the way from x = 0 to x = 20,
    // halfway along it.
    const NavObstacleId door = world.nav->AddObstacle({{10, 1, 0}, {0.2F, 1.5F, 2.5F}, 0.0F});
    world.nav->Update(0.0F);
    EXPECT_EQ(PathStatus(*world.nav, a, b), NavPathStatus::Partial) << "closed";

    // Disabling keeps the obstacle and its id, so the same door can be closed again below.
    world.nav->SetObstacleEnabled(door, false);
    world.nav->Update(0.0F);
    EXPECT_EQ(PathStatus(*world.nav, a, b), NavPathStatus::Complete) << "open";

    world.nav->SetObstacleEnabled(door, true);
    world.nav->Update(0.0F);
    EXPECT_EQ(PathStatus(*world.nav, a, b), NavPathStatus::Partial) << "closed again";

    // Turned a quarter, the same door lies along the corridor and leaves room on both sides.
    world.nav->SetObstacle(door, {{10, 1, 0}, {0.2F, 1.5F, 2.5F}, 90.0F});
    world.nav->Update(0.0F);
    EXPECT_EQ(PathStatus(*world.nav, a, b), NavPathStatus::Complete) << "turned";

    // The turned door already lets the path through, so it is set across the corridor again first.
    // Otherwise a complete path would say nothing about the removal.
    world.nav->SetObstacle(door, {{10, 1, 0}, {0.2F, 1.5F, 2.5F}, 0.0F});
    world.nav->RemoveObstacle(door);
    world.nav->Update(0.0F);
    EXPECT_EQ(PathStatus(*world.nav, a, b), NavPathStatus::Complete) << "removed";
}

TEST(Nav_Obstacles, ObstaclesTurnByTheGameYaw)
{
    // A long plank turned by a positive yaw of 45 degrees runs from -x+z to +x-z: points under it move off it.
    NavGeometry floor;
    // Centred half a unit down and one unit thick, so the walkable top is at y = 0.
    floor.AddBox({0, -0.5F, 0}, {30, 1, 30});
    NavTestWorld world(floor, NavBuildSettings{});
    world.nav->AddObstacle({{0, 1, 0}, {6, 1.5F, 0.2F}, 45.0F});
    world.nav->Update(0.0F);
    const Vector3 search{2.0F, 1.0F, 2.0F};
    // How far a point must move sideways to reach the mesh. Height is ignored, so a small vertical
    // offset of the mesh doesn't count. There must be mesh within the search range, as the result
    // is used without a check.
    const auto moved = [&](const Vector3& p) {
        const Vector3 nearest = *world.nav->NearestPoint(p, search);
        return glm::distance(Vector2(nearest.x, nearest.z), Vector2(p.x, p.z));
    };
    // The outer points lie about 3.5 from the centre (the root of 2.5² + 2.5²) on one diagonal,
    // and the points tested below lie on the other. A yaw of the opposite sign would swap the two
    // groups and fail both loops.
    for (const Vector3 under : {Vector3(2.5F, 0, -2.5F), Vector3(0, 0, 0), Vector3(-2.5F, 0, 2.5F)}) {
        EXPECT_GT(moved(under), 0.5F) << under.x;
    }
    for (const Vector3 beside : {Vector3(2.5F, 0, 2.5F), Vector3(-2.5F, 0, -2.5F)}) {
        EXPECT_LT(moved(beside), 0.01F) << beside.x;
    }
}

TEST(Nav_Obstacles, EveryObstacleOfOneFrameIsCarvedHoweverManyTilesTheyTouch)
{
    // A box on every inner corner of the tiles of a wide floor: each touches four tiles, so one frame's obstacles
    // touch every tile of the floor.
    NavGeometry floor;
    floor.AddBox({0, -0.5F, 0}, {60, 1, 60});
    const NavBuildSettings settings = SmallTiles();
    NavTestWorld world(floor, settings);
    // The tile size counts cells, so the edge in world units is that count times the cell size.
    const float tile = static_cast<float>(settings.tileSize) * settings.cellSize;
    std::vector<Vector3> corners;
    std::vector<NavObstacleId> boxes;
    // The number of tile lines in each direction, rounded down. If the edge were 7, there would be
    // 8 lines, running from 7 - 30 = -23 to 56 - 30 = 26.
    const int innerCorners = static_cast<int>(60.0F / tile);
    for (int z = 1; z <= innerCorners; ++z) {
        for (int x = 1; x <= innerCorners; ++x) {
            corners.emplace_back(tile * static_cast<float>(x) - 30.0F, 0.0F, tile * static_cast<float>(z) - 30.0F);
            boxes.push_back(world.nav->AddObstacle({corners.back() + Vector3(0, 1, 0), {0.3F, 1.5F, 0.3F}, 0.0F}));
        }
    }
    // Guards the point of the test, which needs many obstacles. The grid is square, so more than
    // 100 means at least 11 by 11.
    ASSERT_GT(corners.size(), 100U);
    const auto offMesh = [&](const Vector3& corner) {
        const Vector3 nearest = *world.nav->NearestPoint(corner, {2.0F, 1.0F, 2.0F});
        return glm::distance(Vector2(nearest.x, nearest.z), Vector2(corner.x, corner.z)) > 0.5F;
    };

    // The single Update has to carve all the boxes. Work put off to a later frame would leave some
    // corners on the mesh and fail the loop below.
    world.nav->Update(0.0F);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_TRUE(offMesh(corners[i])) << "box " << i << " at " << corners[i].x << ", " << corners[i].z;
    }

    // Lifting is tested the same way: all the boxes change first, then one Update must restore
    // every corner.
    for (const NavObstacleId box : boxes) {
        world.nav->SetObstacleEnabled(box, false);
    }
    world.nav->Update(0.0F);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FALSE(offMesh(corners[i])) << "box " << i << " lifted";
    }
}

TEST(Nav_Agents, AnAgentWalksToItsDestinationAndStops)
{
    NavTestWorld world(TwoRooms());
    NavAgentParams params;
    params.speed = 4.0F;
    const NavAgentId agent = world.nav->AddAgent(params, {0, 0, 0}, IdentityRotation());
    ASSERT_TRUE(world.nav->GetAgentState(agent).isOnNavMesh);
    ASSERT_TRUE(world.nav->SetDestination(agent, {20, 0, 2}));
    // Half a second at speed 4 covers at most 2 of the roughly 20 units, so the agent must still
    // be moving with well over 15 to go.
    world.RunFor(0.5F);
    NavAgentState state = world.nav->GetAgentState(agent);
    EXPECT_TRUE(state.hasPath);
    EXPECT_GT(glm::length(state.velocity), 1.0F);
    EXPECT_LE(glm::length(state.velocity), params.speed + 0.01F);
    EXPECT_GT(state.remainingDistance, 15.0F);

    // Ten seconds would allow 40 units at full speed, about twice the way, which leaves time to
    // speed up and brake.
    world.RunFor(10.0F);
    state = world.nav->GetAgentState(agent);
    EXPECT_NEAR(state.position.x, 20.0F, 0.1F);
    EXPECT_NEAR(state.position.z, 2.0F, 0.1F);
    EXPECT_LT(state.remainingDistance, 0.1F);
    EXPECT_LT(glm::length(state.velocity), 0.05F);
    EXPECT_FALSE(state.pathPending);
}

TEST(Nav_Agents, StoppingDistanceStopAndResume)
{
    NavTestWorld world(TwoRooms());
    NavAgentParams params;
    params.stoppingDistance = 2.0F;
    const NavAgentId agent = world.nav->AddAgent(params, {-3, 0, 0}, IdentityRotation());
    ASSERT_TRUE(world.nav->SetDestination(agent, {3, 0, 0}));
    world.RunFor(0.4F);
    world.nav->SetStopped(agent, true);
    // The first second lets the agent come to rest, and only the second one is measured for
    // movement.
    world.RunFor(1.0F);
    const Vector3 held = world.nav->GetAgentState(agent).position;
    world.RunFor(1.0F);
    EXPECT_LT(glm::distance(world.nav->GetAgentState(agent).position, held), 0.01F);
    EXPECT_TRUE(world.nav->GetAgentState(agent).isStopped);

    // No new destination is given, so this also shows that the old one survives the stop.
    world.nav->SetStopped(agent, false);
    world.RunFor(6.0F);
    const NavAgentState state = world.nav->GetAgentState(agent);
    EXPECT_LE(state.remainingDistance, 2.0F);
    // Together with the line above, this shows that the agent halted because of its stopping
    // distance of 2 and didn't walk on to the target.
    EXPECT_GT(state.remainingDistance, 1.0F);
    // It walked along +x, so it faces +x: a yaw of 90 degrees.
    const Vector3 facing = state.rotation * Vec3::forward;
    // A sideways share of 0.95 allows about 18 degrees of error.
    EXPECT_GT(facing.x, 0.95F);
}

TEST(Nav_Agents, WarpAndOffMeshAgents)
{
    NavTestWorld world(TwoRooms());
    const NavAgentId agent = world.nav->AddAgent({}, {0, 0, 0}, IdentityRotation());
    ASSERT_TRUE(world.nav->SetDestination(agent, {20, 0, 0}));
    // The target is half a unit above the floor: the agent is expected on the mesh below it, and
    // the path it had is dropped.
    EXPECT_TRUE(world.nav->Warp(agent, {21, 0.5F, 1}));
    NavAgentState state = world.nav->GetAgentState(agent);
    EXPECT_NEAR(state.position.x, 21.0F, 0.1F);
    EXPECT_NEAR(state.position.y, 0.0F, 0.2F);
    EXPECT_FALSE(state.hasPath);
    // A warp to a place without mesh is refused and leaves the agent where it was.
    EXPECT_FALSE(world.nav->Warp(agent, {60, 0, 60}));
    EXPECT_NEAR(world.nav->GetAgentState(agent).position.x, 21.0F, 0.1F);

    // Must exist before the agent is added, so that the warning about its placement is captured.
    ScopedLogCapture log;
    const NavAgentId lost = world.nav->AddAgent({}, {60, 0, 60}, IdentityRotation());
    state = world.nav->GetAgentState(lost);
    EXPECT_FALSE(state.isOnNavMesh);
    EXPECT_EQ(state.position, Vector3(60, 0, 60));
    // This destination is on the mesh, so the refusal comes from the agent being off it. The last
    // check of the test is the reverse: a placed agent and a destination off the mesh.
    EXPECT_FALSE(world.nav->SetDestination(lost, {0, 0, 0}));
    world.RunFor(0.1F);
    EXPECT_EQ(world.nav->GetAgentState(lost).position, Vector3(60, 0, 60));
    EXPECT_TRUE(
        log.sink().Contains(LogLevel::Warning, "NavMeshAgent: no navigation mesh near the agent; it stays unplaced"));
    EXPECT_FALSE(world.nav->SetDestination(agent, {60, 0, 60})) << "a destination off the mesh";
}

} // namespace
} // namespace facility::test
