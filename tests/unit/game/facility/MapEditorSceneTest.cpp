#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/EngineModules.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "game/facility/ME_Grid.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/MapEditorButton.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

std::filesystem::path DataFolder()
{
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    return (source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path()) / "data";
}

TEST(MapEditor_Scene, TheMenuButtonOpensTheEditorWithItsPreviewAndTimeStopped)
{
    test::HeadlessEngine headless;
    ASSERT_TRUE(RegisterEngineComponents(headless.engine().components()));
    ASSERT_TRUE(RegisterGameComponents(headless.engine().components()));
    ContentLoader loader(headless.scenes(), headless.engine().components());
    ASSERT_TRUE(loader.LoadFolder(DataFolder()).empty());
    headless.scenes().LoadScene("MainMenuClassic");
    headless.Step();
    headless.Step();
    headless.scenes().FindObjectOfType<MapEditorButton>()->Open();
    headless.Step();
    headless.Step();

    const ME_Grid* grid = headless.scenes().FindObjectOfType<ME_Grid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->Prev);
    EXPECT_EQ(grid->Prev->name(), "room2(Clone)");
    EXPECT_EQ(grid->Prev->GetComponent<LevelObject>(), nullptr);
    EXPECT_EQ(headless.time().timeScale(), 0.0F);
    EXPECT_FALSE(grid->hud->activeSelf());
}

} // namespace
} // namespace facility
