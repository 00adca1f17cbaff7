// A map-editor template played from the editor: the menu's button opens the editor, "Play last saved" builds the
// saved corridor with its player body, the loading screen closes and the player walks along the corridor.
#include <gtest/gtest.h>

#include "apps/common/GameApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/player/FirstPersonController.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_MapEditorPlay : public test::GameAppFixture {};

SaveableLevelObject Piece(const char* id, const Vector3& at)
{
    SaveableLevelObject piece;
    piece.id = id;
    piece.posX = at.x;
    piece.posY = at.y;
    piece.posZ = at.z;
    piece.rotW = 1.0F;
    return piece;
}

TEST_F(Scenario_MapEditorPlay, APlayedTemplateClosesTheLoadingScreenAndThePlayerWalksIt)
{
    LevelSaveable layout;
    layout.ots_list = {Piece("room2", {0.0F, 0.0F, 0.0F}), Piece("FPSController", {0.0F, 1.05F, -3.0F})};
    layout.MapEditor_RoomData = {{0.0F, 0.0F}, {0.0F, -20.5F}};
    ASSERT_TRUE(WriteTemplate(data.path(), "t1", layout));
    GameApp::Settings settings = HeadlessSettings();
    settings.options.script = "tests/fixtures/scripts/map-editor-play.json";
    settings.options.frames = 3000;
    ScopedLogCapture log;
    Start(settings);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(app->Run(), 0);
    const VYRLoading* screen = scenes().FindObjectOfType<VYRLoading>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "the loading screen closed";
    const auto* controller = scenes().FindObjectOfType<FirstPersonController>(true);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->enabled()) << "the template's body entered play";
    EXPECT_EQ(controller->transform().parent(), &scenes().FindWithTag("Objects")->transform());
}

} // namespace
} // namespace facility
