/*
 * Loads the data folder into a headless engine and checks the map editor from the outside: how it
 * opens from the menu, and how a typed name is turned into a file name. Open comes first in each
 * test, as it registers the components before the loader reads the content and then enters the
 * scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/EngineModules.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/InputField.hpp"
#include "game/GameComponents.hpp"
#include "game/facility/ME_Grid.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/MapEditorButton.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// FACILITY_SOURCE_DIR wins when it is set; otherwise the tests must be started from the folder
// that holds data.
std::filesystem::path DataFolder()
{
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    return (source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path()) / "data";
}

// The built-in content, started at the given scene.
class MapEditor_Scene : public testing::Test {
protected:
    // A failed ASSERT here leaves only Open itself, so a test must check HasFatalFailure after
    // calling it.
    void Open(const char* scene)
    {
        ASSERT_TRUE(RegisterEngineComponents(headless.engine().components()));
        ASSERT_TRUE(RegisterGameComponents(headless.engine().components()));
        ContentLoader loader(headless.scenes(), headless.engine().components());
        ASSERT_TRUE(loader.LoadFolder(DataFolder()).empty());
        headless.scenes().LoadScene(scene);
        headless.Step();
        headless.Step();
    }

    test::HeadlessEngine headless;
};

TEST_F(MapEditor_Scene, TheMenuButtonOpensTheEditorWithItsPreviewAndTimeStopped)
{
    Open("MainMenuClassic");
    ASSERT_FALSE(HasFatalFailure());
    headless.scenes().FindObjectOfType<MapEditorButton>()->Open();
    headless.Step();
    headless.Step();

    const ME_Grid* grid = headless.scenes().FindObjectOfType<ME_Grid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->Prev);
    EXPECT_EQ(grid->Prev->name(), "room2(Clone)");
    // The preview clone must not carry a LevelObject, though its name shows that it came from
    // room2.
    EXPECT_EQ(grid->Prev->GetComponent<LevelObject>(), nullptr);
    EXPECT_EQ(headless.time().timeScale(), 0.0F);
    EXPECT_FALSE(grid->hud->activeSelf());
}

TEST_F(MapEditor_Scene, TheTypedTemplateNameBecomesAFileName)
{
    Open("MapEditor");
    ASSERT_FALSE(HasFatalFailure());
    const ME_Grid* grid = headless.scenes().FindObjectOfType<ME_Grid>();
    auto* field = headless.scenes().FindObjectOfType<ui::InputField>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), grid->templateName) << "the field shows the scene's name";

    // The dots, the slash and the space are dropped, which leaves mymap; a name of just a space
    // leaves nothing and falls back to unnamed.
    field->SetText("../my map");
    EXPECT_EQ(grid->templateName, "mymap");
    field->SetText(" ");
    EXPECT_EQ(grid->templateName, "unnamed");
}

} // namespace
} // namespace facility
