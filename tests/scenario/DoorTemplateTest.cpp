// The built-in door "Door1" in a doorway between two halves of a floor, with real physics, navigation and
// animation: a tap on its button opens it, its leaves slide aside, and a path through the doorway that its
// obstacle blocked while closed goes through once it is open.
#include <gtest/gtest.h>

#include <array>

#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/nav/NavigationWorld.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"

namespace facility {
namespace {

class Scenario_DoorTemplate : public testing::Test {
protected:
    void SetUp() override
    {
        LoadBuiltInContent(world.scenes(), world.headless.engine().components(), &animation);
        if (HasFatalFailure()) {
            return;
        }
        world.headless.engine().AddHooks(animation);
        hub = &world.scenes().CreateObject("Hub").AddComponent<RoomTemplates>();

        GameObject& level = world.scenes().CreateObject("NavMeshParent");
        Box(level, {0.0F, -0.5F, 0.0F}, {40.0F, 1.0F, 40.0F});
        Box(level, {-11.0F, 3.0F, 0.0F}, {18.0F, 6.0F, 0.5F});
        Box(level, {11.0F, 3.0F, 0.0F}, {18.0F, 6.0F, 0.5F});
        level.AddComponent<NavMeshSurface>().BuildNavMesh();

        const GameObject* original = world.scenes().FindTemplate("Door1");
        ASSERT_NE(original, nullptr);
        GameObject& copy = world.scenes().Instantiate(*original, Vec3::zero, IdentityRotation());
        door = copy.GetComponentInChildren<DoorScript>();
        ASSERT_NE(door, nullptr);
        // A new door plays its closing state from the start.
        world.headless.RunFor(1.0);
    }

    void TearDown() override { world.headless.engine().RemoveHooks(animation); }

    void Box(GameObject& parent, const Vector3& at, const Vector3& size)
    {
        GameObject& box = world.scenes().CreateObject("Box", &parent.transform());
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider>().SetSize(size);
    }

    [[nodiscard]] NavPathStatus PathThroughTheDoorway()
    {
        std::array<Vector3, 16> corners{};
        return world.scenes()
            .services()
            .Get<NavigationWorld>()
            .CalculatePath({0.0F, 0.0F, -6.0F}, {0.0F, 0.0F, 6.0F}, corners)
            .status;
    }

    test::PhysicsSceneFixture world;
    AnimationModule animation{world.scenes()};
    RoomTemplates* hub = nullptr;
    DoorScript* door = nullptr;
};

TEST_F(Scenario_DoorTemplate, ATapOnTheButtonOpensTheDoorAndTheDoorwayLetsPathsThrough)
{
    EXPECT_EQ(door->kind(), DoorScript::Kind::Standard);
    EXPECT_NE(PathThroughTheDoorway(), NavPathStatus::Complete) << "the closed door blocks the doorway";
    Transform* leaf = door->transform().Find("Leaf1");
    ASSERT_NE(leaf, nullptr);
    const float closedX = leaf->position().x;

    hub->usehand = door->transform().Find("Button1")->gameObject();
    hub->Tap();
    EXPECT_TRUE(door->opened);
    world.headless.RunFor(1.0);
    EXPECT_LT(leaf->position().x, closedX - 1.5F) << "the leaf slid aside";
    EXPECT_EQ(PathThroughTheDoorway(), NavPathStatus::Complete);

    world.headless.RunFor(0.6);
    door->UseDoor(false, false);
    world.headless.RunFor(1.0);
    EXPECT_FALSE(door->opened);
    EXPECT_NE(PathThroughTheDoorway(), NavPathStatus::Complete) << "closed again";
}

} // namespace
} // namespace facility
