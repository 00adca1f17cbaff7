#include "apps/common/GameApp.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

GameApp::Settings Headless(const test::TempFolder& data)
{
    GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
    settings.options.headless = true;
    settings.options.fixedDt = 0.02F;
    settings.options.dataDir = data.path().string();
    return settings;
}

TEST(Scenario_GameApp, StartsOnTheFirstSceneAndReachesTheMenu)
{
    const test::TempFolder data;
    auto app = GameApp::Create(Headless(data));
    ASSERT_TRUE(app.ok()) << app.error();
    for (int frame = 0; frame < 10 && (*app)->engine().scenes().activeScene().name() != "MainMenuClassic"; ++frame) {
        (*app)->Step();
    }
    EXPECT_EQ((*app)->engine().scenes().activeScene().name(), "MainMenuClassic");
    EXPECT_EQ((*app)->preferences().GetInt("mainMenuStyle", -1), 0) << "the default menu style is stored";
}

TEST(Scenario_GameApp, RunStopsAtTheFrameLimitAndKeepsThePreferences)
{
    const test::TempFolder data;
    auto settings = Headless(data);
    settings.options.frames = 5;
    {
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 0);
        EXPECT_EQ((*app)->engine().time().frameCount(), 5);
    }
    EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.json"));
}

TEST(Scenario_GameApp, RefusesAContentFolderWithProblems)
{
    const test::TempFolder data;
    auto settings = Headless(data);
    settings.contentFolder = data.path() / "content";
    std::filesystem::create_directories(settings.contentFolder / "scenes");
    std::ofstream(settings.contentFolder / "scenes" / "Broken.json") << "{ not json";
    const auto app = GameApp::Create(settings);
    ASSERT_FALSE(app.ok());
    EXPECT_NE(app.error().find("has 1 problems"), std::string::npos) << app.error();
}

} // namespace
} // namespace facility
