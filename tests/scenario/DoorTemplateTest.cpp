// The built-in door "Door1" in a doorway between two halves of a floor, with real physics, navigation and
// animation: a tap on its button opens it, its leaves slide aside, and a path through the doorway that its
// obstacle blocked while closed goes through once it is open. Every built-in door, button, card reader and the
// control lever is drawn with its model, turned toward where the player stands.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/nav/NavigationWorld.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// Builds a floor split by a wall with one gap, stands a copy of a door template in the gap and
// works it by the hub's tap and by UseDoor, judging the result by the leaf's position and the path
// status. The order in SetUp matters: content is loaded before the template is looked up, and the
// navigation mesh is built before the door exists, so only the door itself can block the gap. The
// separate model test simulates nothing; it walks the loaded templates and compares directions by
// dot products.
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
        // The floor is centred at y -0.5 and 1 high, so its top lies at y 0, where the path's ends
        // are.
        Box(level, {0.0F, -0.5F, 0.0F}, {40.0F, 1.0F, 40.0F});
        // Centred at x -11 and 18 wide, this wall runs from -20 to -2 and its twin from 2 to 20.
        // That leaves a gap 4 wide and no way round, since the floor also ends at -20 and 20.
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

    // The animation module is a member of this fixture, so the engine must let go of it before the
    // members are destroyed.
    void TearDown() override { world.headless.engine().RemoveHooks(animation); }

    void Box(GameObject& parent, const Vector3& at, const Vector3& size)
    {
        GameObject& box = world.scenes().CreateObject("Box", &parent.transform());
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider>().SetSize(size);
    }

    // The ends lie 6 on either side of the wall at z 0, so a complete path has to cross the gap.
    // The corners are only a buffer for the call; the status alone is used.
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
    // Declared after world because it is built from world's scenes; it is therefore also destroyed
    // first.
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
    // Taken after SetUp's second of running, when the closing state has played. The door stands
    // unrotated, so its leaves slide along the world's x axis.
    const float closedX = leaf->position().x;

    // No player is here to reach for the button, so the test puts it under the hand itself.
    hub->usehand = door->transform().Find("Button1")->gameObject();
    hub->Tap();
    // The flag changes with the tap itself; the leaf and the path are checked only after the
    // animation has had a second.
    EXPECT_TRUE(door->opened);
    world.headless.RunFor(1.0);
    EXPECT_LT(leaf->position().x, closedX - 1.5F) << "the leaf slid aside";
    EXPECT_EQ(PathThroughTheDoorway(), NavPathStatus::Complete);

    world.headless.RunFor(0.6);
    // The same call serves for closing: used on an open door, it shuts it. By now 1.6 s have
    // passed since the tap.
    door->UseDoor(false, false);
    world.headless.RunFor(1.0);
    EXPECT_FALSE(door->opened);
    EXPECT_NE(PathThroughTheDoorway(), NavPathStatus::Complete) << "closed again";
}

// Looks at the part alone, not its children. A missing renderer gives a readable text, so the
// comparison fails with a message instead of dereferencing null.
std::string ModelOf(const Transform& part)
{
    const auto* model = part.gameObject().GetComponent<SkinnedMeshRenderer>();
    return model != nullptr ? model->model : "(no model)";
}

// The door, button, card reader and lever models face -z and fill the unit box of the cube they replace.
TEST(Scenario_DoorModels, EveryBuiltInDoorShowsModelsThatFaceWhereThePlayerStands)
{
    test::HeadlessEngine headless;
    LoadBuiltInContent(headless.scenes(), headless.engine().components());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const Vector3 modelFront{0.0F, 0.0F, -1.0F};
    // Collects the templates in which a button face was really checked, since the loops below pass
    // silently over whatever they do not find.
    std::set<std::string> withFaces;
    for (const GameObject* root : headless.scenes().templates().GetRootGameObjects()) {
        for (const DoorScript* door : root->GetComponentsInChildren<DoorScript>(true)) {
            const Transform& frame = door->transform();
            for (const BoxCollider* leaf : door->gameObject().GetComponentsInChildren<BoxCollider>(true)) {
                if (leaf->gameObject().name() == "Panel") {
                    EXPECT_EQ(ModelOf(leaf->transform()), "door_leaf.glb") << root->name();
                    EXPECT_EQ(leaf->GetComponent<MeshRenderer>(), nullptr) << root->name() << ": no cube behind it";
                }
            }
            for (const testhand* button : door->gameObject().GetComponentsInChildren<testhand>(true)) {
                const Transform* face = button->transform().Find("Mesh1");
                if (face == nullptr) {
                    continue; // the wooden forest door's button is its volume alone
                }
                const std::string where = root->name() + "/" + button->gameObject().name();
                EXPECT_EQ(ModelOf(*face), button->key ? "keycard_reader.glb" : "button.glb") << where;
                // The signed distance of the button from the door's plane: positive in front of
                // the door, negative behind it.
                const float side = glm::dot(button->transform().position() - frame.position(), frame.forward());
                const Vector3 facing = face->rotation() * modelFront;
                // Multiplying by side makes one test serve both faces. For a button 0.3 behind the
                // door, side is -0.3; a face turned backward gives -1, and the product 0.3 exceeds
                // 0.27. Turned the wrong way it gives -0.3 and fails.
                EXPECT_GT(glm::dot(facing, frame.forward()) * side, 0.9F * std::abs(side)) << where << " faces out";
                withFaces.insert(root->name());
            }
        }
    }
    for (const char* door : {"Door1", "Door2", "DoorCheckpoint", "DoorContainment", "DoorElevator", "gateaentrance",
                             "exit1", "room2testroom2", "testroom"}) {
        EXPECT_TRUE(withFaces.count(door) != 0) << door << " has button faces";
    }

    const GameObject* room = headless.scenes().FindTemplate("room2ccont");
    ASSERT_NE(room, nullptr);
    const Lever* lever = room->GetComponentInChildren<Lever>(true);
    ASSERT_NE(lever, nullptr);
    const Transform& handle = lever->transform();
    const Transform* arm = handle.Find("Arm");
    // The plate is a sibling of the handle, not its child, so it stays put when the handle turns.
    const Transform* plate = handle.parent()->Find("Plate");
    ASSERT_TRUE(arm != nullptr && plate != nullptr);
    EXPECT_EQ(ModelOf(*arm), "lever_handle.glb");
    EXPECT_EQ(ModelOf(*plate), "lever_base.glb");
    const Vector3 intoTheRoom = handle.parent()->forward();
    EXPECT_GT(glm::dot(arm->rotation() * Vec3::up, handle.forward()), 0.99F) << "the arm lies along the handle";
    EXPECT_GT(glm::dot(plate->rotation() * modelFront, intoTheRoom), 0.99F) << "the plate faces the room";
    // The hinge lies 0.05 out from the plate's origin on its front side. The offset is rotated
    // with the plate but not scaled, and must meet the handle's pivot, or the arm would swing
    // beside its mount.
    const Vector3 hinge = plate->position() + plate->rotation() * Vector3(0.0F, 0.0F, -0.05F);
    EXPECT_LT(glm::distance(hinge, handle.position()), 0.001F) << "the handle turns on the plate's hinge";
}

} // namespace
} // namespace facility
