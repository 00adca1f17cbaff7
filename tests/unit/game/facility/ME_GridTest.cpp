/*
 * Drives the map editor grid through scripted frames: the marker is moved, buttons are pressed,
 * and the placed pieces and recorded cells are read back. Editor builds the scene with two piece
 * templates, a registry, a SaveLoad object and the grid with its Target. Nearly every check rests
 * on UsedPositions and the child pieces agreeing, since a press places on a free cell and deletes
 * on a recorded one. Later tests add a pointer ray, UI buttons, a save and load round trip, and
 * the switch from editing to playing.
 */
#include "game/facility/ME_Grid.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The editor with two pieces: "room2" (a room with a lamp) and "DoorPrefab"; the pointer is scripted and the
// marker is moved by hand unless a test casts the pointer ray.
struct Editor {
    // Declared ahead of folders, which takes its path, and so destroyed after it.
    test::TempFolder data;
    ContentFolders folders{"data", data.path()};
    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};
    Input input;
    ME_Grid* grid = nullptr;
    GameObject* target = nullptr;
    SaveLoad* saves = nullptr;

    explicit Editor(const char* piece = "room2")
    {
        // Hooked in before any object exists and taken out again in the destructor, while physics
        // is still alive.
        headless.engine().AddHooks(physics);
        scenes.services().Provide(folders);
        scenes.services().Provide(input);
        // The room flag is set for this template but not for DoorPrefab, so the two pieces differ
        // in more than their names.
        build.Template("room2").Add<LevelObject>().room = true;
        // The lamp is there so a test can see that placing a piece removes its lights.
        build.Child("Lamp").Add<Light>();
        build.Template("DoorPrefab").Add<LevelObject>();
        build.Object("Registry").Add<ResourcesManager>().Objects = {{"room2"}, {"DoorPrefab"}};
        saves = &build.Object("SaveLoad").Add<SaveLoad>();
        build.Object("Grid");
        grid = &build.Add<ME_Grid>();
        // The piece and template names must be set before the first step, after which the tests
        // expect the preview to exist.
        grid->RoomName = piece;
        grid->templateName = "t1";
        target = &build.Child("Target").current();
        grid->Target = *target;
        headless.Step();
    }
    ~Editor() { headless.engine().RemoveHooks(physics); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Moves the marker and lets the preview follow.
    void PointAt(float x, float z)
    {
        target->transform().SetLocalPosition({x, 0.0F, z});
        Frame({});
    }
    // A full click takes three frames: button down, button up, and one without events in which the
    // effects of the release can settle. Cellused is expected to be clear again by the end.
    void Press(int button)
    {
        Frame({InputEvent::MouseButton(button, true, {0.0F, 0.0F})});
        Frame({InputEvent::MouseButton(button, false, {0.0F, 0.0F})});
        Frame({});
    }
    void Frame(std::vector<InputEvent> events)
    {
        // Input for the frame has to be set before the step, because the grid reads it while the
        // scene updates.
        input.BeginFrame(events);
        headless.Step();
    }

    // Collects placed pieces only. The grid's children also include the Target and the preview, so
    // a child must have a LevelObject and must not be the current preview.
    [[nodiscard]] std::vector<GameObject*> Pieces() const
    {
        std::vector<GameObject*> pieces;
        for (Transform* child : grid->transform().children()) {
            if (child->gameObject().GetComponent<LevelObject>() != nullptr &&
                &child->gameObject() != grid->Prev.Get()) {
                pieces.push_back(&child->gameObject());
            }
        }
        return pieces;
    }
};

TEST(MapEditor_Grid, PointsInsideACellSnapToItsLowerCorner)
{
    struct Case {
        float at;
        float snapped;
    };
    // Cells are 20.5 wide and the value is rounded down, not toward zero: -0.1 goes to -20.5,
    // while 45 lies in the third cell and goes to 41. A value exactly on a corner stays where it
    // is.
    const Case cases[] = {{-0.1F, -20.5F}, {20.49F, 0.0F},   {20.5F, 20.5F},
                          {0.0F, 0.0F},    {-20.5F, -20.5F}, {45.0F, 41.0F}};
    Editor editor;
    for (const Case& test : cases) {
        EXPECT_FLOAT_EQ(editor.grid->Snap(test.at), test.snapped) << test.at;
        // Passing the negated value as z tests the other sign in the same frame.
        editor.PointAt(test.at, -test.at);
        EXPECT_EQ(editor.grid->Prev->transform().localPosition(),
                  Vector3(test.snapped, 0.0F, editor.grid->Snap(-test.at)))
            << test.at;
    }
}

TEST(MapEditor_Grid, APressPlacesOnAFreeCellAndThePressAfterOnlyDeletes)
{
    Editor editor;
    // The point (30, 10) lies in the cell whose corner is (20.5, 0), which is the position
    // expected below.
    editor.PointAt(30.0F, 10.0F);
    EXPECT_TRUE(editor.Pieces().empty()) << "the preview carries no LevelObject";

    editor.Press(ME_Grid::PrimaryButton);
    ASSERT_EQ(editor.grid->UsedPositions, (std::vector<ME_RoomData>{{20.5F, 0.0F}}));
    ASSERT_EQ(editor.Pieces().size(), 1U);
    const GameObject& piece = *editor.Pieces().front();
    EXPECT_EQ(piece.transform().localPosition(), Vector3(20.5F, 0.0F, 0.0F));
    EXPECT_EQ(piece.transform().rotation(), IdentityRotation());
    EXPECT_TRUE(piece.GetComponentsInChildren<Light>(true).empty()) << "placed pieces lose their lights";

    // The same cell is now recorded, so this click removes the piece and its record and must not
    // place a new one within the same press.
    editor.Press(ME_Grid::PrimaryButton);
    EXPECT_TRUE(editor.grid->UsedPositions.empty());
    EXPECT_TRUE(editor.Pieces().empty()) << "a press on an occupied cell places nothing";
    EXPECT_FALSE(editor.grid->Cellused) << "cleared when the button came up";

    // With the cell free again, a third click places as the first did.
    editor.Press(ME_Grid::PrimaryButton);
    EXPECT_EQ(editor.grid->UsedPositions.size(), 1U);
    EXPECT_EQ(editor.Pieces().size(), 1U);
}

TEST(MapEditor_Grid, TheSecondaryButtonTurnsOnlyAPieceOnARecordedCell)
{
    Editor editor;
    editor.PointAt(1.0F, 1.0F);
    editor.Press(ME_Grid::PrimaryButton);
    const GameObject& piece = *editor.Pieces().front();

    // One cell to the right of the piece, at corner (20.5, 0), nothing is recorded.
    editor.PointAt(21.0F, 1.0F);
    editor.Press(ME_Grid::SecondaryButton);
    EXPECT_EQ(piece.transform().rotation(), IdentityRotation()) << "an empty cell turns nothing";

    editor.PointAt(1.0F, 1.0F);
    editor.Press(ME_Grid::SecondaryButton);
    // The absolute value is needed because a quaternion and its negative stand for the same turn.
    EXPECT_NEAR(std::abs(glm::dot(piece.transform().rotation(), Euler(0.0F, 90.0F, 0.0F))), 1.0F, 1e-5F);
    EXPECT_EQ(editor.grid->Prev->transform().rotation(), IdentityRotation()) << "never the preview";
}

TEST(MapEditor_Grid, ThePointerRayMovesTheMarkerAndOverNothingThePreviewStays)
{
    Editor editor;
    NullPlatformService platform{"/tmp"};
    (void)platform.Start({.width = 80, .height = 60});
    RenderModule render(editor.scenes, platform, std::make_unique<NullRenderService>(), "data");
    editor.headless.engine().AddHooks(render);
    editor.build.Object("EditorCamera").At({10.0F, 50.0F, 10.0F});
    // Pitched 90 degrees, the camera looks straight down on the grid from a height of 50.
    editor.build.current().transform().SetEulerAngles({90.0F, 0.0F, 0.0F});
    editor.grid->cam = editor.build.Add<Camera>();
    editor.PointAt(25.0F, 25.0F);
    // The marker at (25, 25) puts the preview on the cell at (20.5, 20.5). With no collider in the
    // scene the ray finds nothing, so the preview must still be there a frame later.
    const Vector3 before = editor.grid->Prev->transform().localPosition();

    editor.Frame({});
    EXPECT_EQ(editor.grid->Prev->transform().localPosition(), before) << "nothing under the pointer";

    editor.build.Object("Floor");
    // The collider gives the ray something to hit; from now on the hit moves the marker and no
    // longer PointAt.
    editor.build.Add<BoxCollider>().SetSize({200.0F, 1.0F, 200.0F});
    editor.Frame({});
    EXPECT_EQ(editor.target->transform().position().y, 0.0F) << "the marker keeps the grid's height";
    EXPECT_NE(editor.grid->Prev->transform().localPosition(), before);
    // The render module is local to this test and is destroyed before the editor, so its hooks
    // must be removed here.
    editor.headless.engine().RemoveHooks(render);
}

TEST(MapEditor_Grid, APressOnTheEditorsButtonsLeavesTheCellBelowAlone)
{
    Editor editor;
    UiSystem ui;
    ui.SetScreenSize(800, 600);
    // The button covers 100 by 40 units from the corner at (0, 0), which is where Press puts the
    // pointer.
    const UiElementId button = ui.CreateElement(ui.CreateCanvas("EditorHUD"), "Save",
                                                {.anchorMin = {0, 0},
                                                 .anchorMax = {0, 0},
                                                 .pivot = {0, 0},
                                                 .anchoredPosition = {0, 0},
                                                 .sizeDelta = {100, 40}});
    ui.Find(button)->image = UiImage{};
    editor.scenes.services().Provide(ui);
    editor.PointAt(1.0F, 1.0F);

    // Both buttons are tried, since placing and turning must each be blocked over the UI.
    editor.Press(ME_Grid::PrimaryButton);
    editor.Press(ME_Grid::SecondaryButton);
    EXPECT_TRUE(editor.grid->UsedPositions.empty());
    EXPECT_TRUE(editor.Pieces().empty());

    // Hiding the button leaves the pointer where it was, so the active button alone had blocked
    // the presses.
    ui.SetActive(button, false);
    editor.Press(ME_Grid::PrimaryButton);
    EXPECT_EQ(editor.grid->UsedPositions.size(), 1U) << "away from the buttons a press places";
    // ui was declared after the editor and is destroyed first, so the services must let go of it
    // before the test ends.
    editor.scenes.services().Withdraw(ui);
}

TEST(MapEditor_Grid, ANameWithNoTemplateLeavesNoPreviewAndNothingToPlace)
{
    // No template or registry entry has this name, so the grid has nothing to build a preview
    // from, and the press must not record a cell either.
    Editor editor("nothing");
    editor.PointAt(5.0F, 5.0F);
    editor.Press(ME_Grid::PrimaryButton);
    EXPECT_FALSE(editor.grid->Prev);
    EXPECT_TRUE(editor.grid->UsedPositions.empty());
    EXPECT_TRUE(editor.Pieces().empty());
}

TEST(MapEditor_Grid, ATemplateSavedLoadedForEditingAndSavedAgainKeepsItsPiecesAndCells)
{
    Editor editor;
    editor.PointAt(1.0F, 1.0F);
    editor.Press(ME_Grid::PrimaryButton);
    editor.PointAt(-1.0F, 22.0F);
    // The cell is still empty, so this first turn has no effect. The piece placed next is turned
    // by the second secondary press, which gives the saved file one rotated piece.
    editor.Press(ME_Grid::SecondaryButton);
    editor.Press(ME_Grid::PrimaryButton);
    editor.Press(ME_Grid::SecondaryButton);
    editor.grid->SelectRoom("DoorPrefab");
    // Snaps to (41, -20.5), the third recorded cell. The marker stays here for the presses after
    // loading.
    editor.PointAt(42.0F, -3.0F);
    editor.Press(ME_Grid::PrimaryButton);
    // The name comes from templateName, so "t1" is written as t1.MT.
    editor.grid->Save();
    const auto first = ReadTemplate(editor.data.path(), "t1.MT");
    ASSERT_TRUE(first) << first.error();

    editor.grid->LoadTemplate();
    // The pieces are counted one frame after loading; exactly three shows that the old ones are
    // gone and not doubled.
    editor.headless.Step();
    EXPECT_EQ(editor.Pieces().size(), 3U);
    EXPECT_EQ(editor.grid->UsedPositions, first->MapEditor_RoomData.value());
    EXPECT_EQ(editor.grid->RoomName, "DoorPrefab");
    EXPECT_TRUE(editor.grid->Prev) << "the preview is built again";
    // The marker still stands on the door's cell, so the press deletes that piece and two cells
    // remain.
    editor.Press(ME_Grid::PrimaryButton);
    EXPECT_EQ(editor.grid->UsedPositions.size(), 2U) << "the loaded cells refuse as before: the press deleted";
    // Puts the door back. It was the last entry before and is appended last again, so the second
    // save can be compared with the first in order.
    editor.Press(ME_Grid::PrimaryButton);
    editor.grid->Save();

    const auto second = ReadTemplate(editor.data.path(), "t1.MT");
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(second->MapEditor_RoomData, first->MapEditor_RoomData);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(second->ots_list->size(), first->ots_list->size());
    for (std::size_t i = 0; i < first->ots_list->size(); ++i) {
        const SaveableLevelObject& a = (*first->ots_list)[i];
        const SaveableLevelObject& b = (*second->ots_list)[i];
        EXPECT_EQ(a.id, b.id) << i;
        // Positions and rotations are compared with a tolerance because they have passed through a
        // file and a transform in between.
        EXPECT_NEAR(glm::distance(Vector3(a.posX, a.posY, a.posZ), Vector3(b.posX, b.posY, b.posZ)), 0.0F, 1e-4F) << i;
        EXPECT_NEAR(
            std::abs(glm::dot(Quaternion(a.rotW, a.rotX, a.rotY, a.rotZ), Quaternion(b.rotW, b.rotX, b.rotY, b.rotZ))),
            1.0F, 1e-5F)
            << i;
    }
}

TEST(MapEditor_Grid, LoadingAMissingTemplateChangesNothing)
{
    Editor editor;
    editor.PointAt(1.0F, 1.0F);
    editor.Press(ME_Grid::PrimaryButton);
    // No such file exists. The load must give up before clearing anything, so the piece, its cell
    // and the preview are all still there a frame later.
    editor.grid->templateName = "missing";
    editor.grid->LoadTemplate();
    editor.headless.Step();
    EXPECT_EQ(editor.Pieces().size(), 1U);
    EXPECT_EQ(editor.grid->UsedPositions.size(), 1U);
    EXPECT_TRUE(editor.grid->Prev);
}

TEST(MapEditor_Grid, TimeStandsStillWhileEditingAndPlayingHidesTheEditor)
{
    Editor editor;
    // The HUD starts inactive, so finding it active at the end shows that SaveAndPlay switched it
    // on.
    editor.build.Object("HUD").Inactive();
    editor.grid->hud = editor.build.current();
    editor.Frame({});
    // A time scale of 0 stops game time, yet the grid still has to react to the press below.
    EXPECT_EQ(editor.scenes.time().timeScale(), 0.0F);

    editor.PointAt(1.0F, 1.0F);
    editor.Press(ME_Grid::PrimaryButton);
    // Leaving the editor restores the time scale, hides the grid object, removes the preview and
    // hands the saved template's file name to SaveLoad.
    editor.grid->SaveAndPlay();
    editor.Frame({});
    EXPECT_EQ(editor.scenes.time().timeScale(), 1.0F);
    EXPECT_FALSE(editor.grid->gameObject().activeSelf());
    EXPECT_TRUE(editor.grid->hud->activeSelf());
    EXPECT_FALSE(editor.grid->Prev);
    EXPECT_EQ(editor.saves->saveName, "t1.MT");
}

} // namespace
} // namespace facility
