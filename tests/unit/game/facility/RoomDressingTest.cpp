/*
 * Loads each generated room shell into a headless engine and inspects the objects that dress it:
 * lamps, doorway signs, surface materials and solid props. The fixture registers the components
 * and loads the item templates first, then Load turns a spec into a template that the tests walk
 * through. Placement is judged from the transforms of the props, against the same width, wall and
 * clearance constants the game code provides. The final test also checks how a zone and a mesh
 * name select a surface.
 */
#include "game/facility/RoomDressing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "game/GameComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

class Room_Dressing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterEngineComponents(headless.engine().components()) &&
                    RegisterGameComponents(headless.engine().components()));
        // The start room lays out items, so their templates come first.
        ContentLoader loader(headless.scenes(), headless.engine().components());
        // Directory iteration has no specified order, so item templates may be loaded in any
        // sequence.
        for (const auto& item : std::filesystem::directory_iterator(test::SourcePath("data/templates/items"))) {
            const auto problems = loader.LoadTemplate(item.path());
            ASSERT_TRUE(problems.empty()) << problems.front().Describe();
        }
    }

    // Rooms are loaded one after another into the same scenes and found again by room name, which
    // therefore has to be unique among the specs.
    GameObject& Load(const RoomShellSpec& spec)
    {
        ContentLoader loader(headless.scenes(), headless.engine().components());
        const auto problems =
            loader.LoadTemplateText(spec.roomName, TemplateText(RoomShellTemplate(spec)), spec.roomName + ".json");
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front().Describe());
        return *headless.scenes().FindTemplate(spec.roomName);
    }

    test::HeadlessEngine headless;
};

// The world box of a unit cube through the object's placement.
Bounds BoxOf(const Transform& transform)
{
    // Only the transform is used, not the size set on the collider. An unrotated prop at x 5 with
    // a scale of 2 spans 4 to 6.
    return Bounds(Vector3(0.0F), Vector3(1.0F)).Transformed(transform.localToWorldMatrix());
}

TEST_F(Room_Dressing, EveryRoomIsLitSignedAndDrawnWithMaterialsThatExist)
{
    for (const RoomShellSpec& spec : RoomShellSpecs()) {
        GameObject& room = Load(spec);
        int lamps = 0;
        for (const Light* light : room.GetComponentsInChildren<Light>(true)) {
            // Both limits are strict, so small or dim lights, such as one with a range of exactly
            // 10, do not count towards the two lamps a room needs.
            lamps += light->range > 10.0F && light->intensity > 0.5F ? 1 : 0;
        }
        EXPECT_GE(lamps, 2) << spec.roomName << ": ceiling lamps that light it";
        const Transform* signs = room.transform().Find("Signs");
        ASSERT_NE(signs, nullptr) << spec.roomName;
        // Counts direct children only, so each sign has to be a single child of "Signs" whatever
        // parts it is built from.
        EXPECT_EQ(signs->childCount(), static_cast<int>(DoorwayDirections(spec.Shape).size()))
            << spec.roomName << ": a sign by each doorway";
        for (MeshRenderer* renderer : room.GetComponentsInChildren<MeshRenderer>(true)) {
            // An empty name asks for no material and is passed over; the texture below is treated
            // alike. Both paths are relative, so the test has to run from the folder that contains
            // data.
            if (!renderer->materialName.empty()) {
                EXPECT_TRUE(std::filesystem::exists("data/materials/" + renderer->materialName + ".json"))
                    << spec.roomName << " names " << renderer->materialName;
            }
            if (!renderer->mainTexture.empty()) {
                EXPECT_TRUE(std::filesystem::exists("data/textures/" + renderer->mainTexture + ".png"))
                    << spec.roomName << " names " << renderer->mainTexture;
            }
        }
    }
}

TEST_F(Room_Dressing, PropsStandInTheCornersClearOfTheWaysBetweenDoorways)
{
    for (const RoomShellSpec& spec : RoomShellSpecs()) {
        GameObject& room = Load(spec);
        // Walls are centred on the edge of the room, so half their thickness reaches inwards and
        // is taken off the half width.
        const float inside = RoomWidth * 0.5F - WallThickness * 0.5F;
        // Props are optional here, and a room without them has nothing to check.
        if (const Transform* props = room.transform().Find("Props")) {
            for (BoxCollider* solid : props->gameObject().GetComponentsInChildren<BoxCollider>(true)) {
                const Bounds box = BoxOf(solid->transform());
                const std::string where = spec.roomName + " " + solid->gameObject().name();
                // The box must lie wholly on one side of the middle strip. With a clearance of 3,
                // a box from 3 to 4 passes and one from 2 to 4 does not. The 0.01 allows for float
                // rounding.
                const bool clearOfX = box.min.x >= PropClearance - 0.01F || box.max.x <= -PropClearance + 0.01F;
                const bool clearOfZ = box.min.z >= PropClearance - 0.01F || box.max.z <= -PropClearance + 0.01F;
                // Both axes must be clear, which leaves just the four corners. Being clear on one
                // axis alone would still let a prop block the way to a doorway.
                EXPECT_TRUE(clearOfX && clearOfZ) << where << " stands in the middle cross";
                EXPECT_LE(std::max(std::abs(box.min.x), std::abs(box.max.x)), inside + 0.01F) << where;
                EXPECT_LE(std::max(std::abs(box.min.z), std::abs(box.max.z)), inside + 0.01F) << where;
            }
        }
    }
}

// Pins one telling prop per room, so a change to the dressing cannot quietly make these rooms look
// alike.
TEST_F(Room_Dressing, EachRoomTypeHasThePropsThatTellItApart)
{
    struct Case {
        const char* room;
        const char* prop;
    };
    const Case cases[] = {
        {"room2offices", "Desk1"},    {"room3offices", "Desk1"},  {"room2servers", "Racks1"},
        {"room3servers2", "Racks1"},  {"room2storage", "Shelf1"}, {"room3storage", "Shelf1"},
        {"checkpoint1", "Booth1"},    {"checkpoint2", "Booth1"},  {"room2nuke", "Console1"},
        {"room106", "Cell1"},         {"room049", "Cell1"},       {"room513", "Cell1"},
        {"room2cafeteria", "Table1"}, {"medibay", "Bed1"},        {"room1lifts", "Lift1"},
        {"room2sl", "Desk1"},
    };
    for (const Case& c : cases) {
        for (const RoomShellSpec& spec : RoomShellSpecs()) {
            if (spec.roomName != c.room) {
                continue;
            }
            GameObject& room = Load(spec);
            // The path goes through "Props", so an object of the same name elsewhere in the room
            // does not satisfy the check.
            EXPECT_NE(room.transform().Find(std::string("Props/") + c.prop), nullptr) << c.room << " has " << c.prop;
        }
    }
    // The zone selects the prefix and the kind of mesh the rest. The side and part in
    // "MeshWallNorthA" are dropped, leaving "hcz_wall".
    EXPECT_EQ(ZoneSurface(1, "MeshFloor"), "lcz_floor");
    EXPECT_EQ(ZoneSurface(2, "MeshWallNorthA"), "hcz_wall");
    EXPECT_EQ(ZoneSurface(3, "MeshCeiling"), "ez_ceiling");
}

} // namespace
} // namespace facility
