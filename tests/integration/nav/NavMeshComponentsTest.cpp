/*
 * Tests the navigation components in a scene: a surface builds its mesh, an agent walks or asks
 * for paths on it, and an obstacle acts as a door. BuildTwoRooms only sets up the objects. Each
 * test then builds the mesh and switches the agent off and on, which places it, before using it.
 * Changes to the door are followed by a frame before the path is asked for again.
 */
#include <gtest/gtest.h>

#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

// Plain pointers to components in the scene, usable only as long as the scene and its objects
// exist.
struct TwoRooms {
    NavMeshSurface* surface = nullptr;
    NavMeshAgent* agent = nullptr;
    NavMeshObstacle* door = nullptr;
};

// Two 10 x 10 rooms with their floors at y = 0, centred on the origin and on (20, 0, 0), joined by a corridor 4
// wide with a door in its middle; an agent stands in the first room. The floors are children of the surface.
TwoRooms BuildTwoRooms(SceneManager& scenes)
{
    SceneBuilder build(scenes);
    TwoRooms rooms;
    build.Object("NavMeshParent");
    rooms.surface = &build.Add<NavMeshSurface>();
    const struct {
        const char* name;
        Vector3 center;
        Vector3 size;
    } floors[] = {
        {"RoomA", {0, -0.5F, 0}, {10, 1, 10}},
        {"RoomB", {20, -0.5F, 0}, {10, 1, 10}},
        {"Corridor", {10, -0.5F, 0}, {10, 1, 4}},
    };
    for (const auto& floor : floors) {
        build.Child(floor.name).At(floor.center);
        build.Add<BoxCollider>().SetSize(floor.size);
        // Goes back to the surface, so the floors become siblings and not children of one another.
        build.Up();
    }
    build.Object("Door").At({10, 1, 0});
    rooms.door = &build.Add<NavMeshObstacle>();
    // At 5 units along z the door overhangs the corridor, which is 4 wide, by half a unit on each
    // side, so no way is left around it.
    rooms.door->SetSize({0.2F, 3, 5});
    // The door starts open, so paths go through until a test enables it.
    rooms.door->SetEnabled(false);
    build.Object("Guard").At({0, 0, 0});
    rooms.agent = &build.Add<NavMeshAgent>();
    return rooms;
}

TEST(Nav_Components, AnAgentWalksToItsDestinationOnABuiltSurface)
{
    PhysicsSceneFixture t;
    TwoRooms rooms = BuildTwoRooms(t.scenes());
    ASSERT_TRUE(rooms.surface->BuildNavMesh());
    EXPECT_TRUE(rooms.surface->hasData());

    // The agent was enabled before there was a mesh; enabling it again places it.
    rooms.agent->SetEnabled(false);
    rooms.agent->SetEnabled(true);
    ASSERT_TRUE(rooms.agent->SetDestination({20, 0, 2}));
    Transform& guard = rooms.agent->transform();
    const bool arrived =
        t.headless.RunUntil([&] { return glm::distance(guard.position(), Vector3(20, 0, 2)) < 0.3F; }, 600);
    EXPECT_TRUE(arrived) << guard.position().x << " " << guard.position().z;

    EXPECT_TRUE(rooms.agent->Warp({0, 0, 3}));
    // No frame runs after the warp, so the object's transform must already have moved with it.
    EXPECT_NEAR(guard.position().x, 0.0F, 0.01F);
    EXPECT_NEAR(guard.position().z, 3.0F, 0.01F);
}

TEST(Nav_Components, AClosedDoorBlocksThePathUntilItOpens)
{
    PhysicsSceneFixture t;
    TwoRooms rooms = BuildTwoRooms(t.scenes());
    ASSERT_TRUE(rooms.surface->BuildNavMesh());
    rooms.agent->SetEnabled(false);
    rooms.agent->SetEnabled(true);
    NavMeshPath path;

    ASSERT_TRUE(rooms.agent->CalculatePath({20, 0, 0}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "open";

    rooms.door->SetEnabled(true);
    t.headless.Step();
    rooms.agent->CalculatePath({20, 0, 0}, path);
    EXPECT_EQ(path.status, NavPathStatus::Partial) << "closed";

    // The obstacle stays enabled and only its object moves, far from both rooms. The path can open
    // again only if the carved area follows the transform.
    rooms.door->transform().SetPosition({10, 1, 40});
    t.headless.Step();
    rooms.agent->CalculatePath({20, 0, 0}, path);
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "moved away";
}

} // namespace
} // namespace facility::test
