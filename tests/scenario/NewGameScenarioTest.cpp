// A new game as the player starts one: the whole app headless on the built-in content, up to the menu; the menu's
// hand-over record with a seed; the game scene "GRID_Generation"; then the loading screen's timeline until the
// level stands. While the scene has no facility builder yet, the run ends where the loading screen has
// dispatched the new game and is left waiting on one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/gameflow/neighbours/FacilityBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

constexpr std::string_view Seed = "whatpumpkin";
// Rows of the grid the generator places, one a frame, 2.7 each.
constexpr float RoomsProgress = 17 * 2.7F;

class Scenario_NewGame : public testing::Test {
protected:
    void SetUp() override
    {
        GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
        settings.options.headless = true;
        settings.options.fixedDt = 0.02F;
        settings.options.dataDir = data.path().string();
        auto created = GameApp::Create(settings);
        ASSERT_TRUE(created.ok()) << created.error();
        app = std::move(*created);
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 20));
    }

    [[nodiscard]] SceneManager& scenes() { return app->engine().scenes(); }

    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            app->Step();
        }
        return done();
    }

    void RunFor(double seconds)
    {
        const double until = app->engine().time().time() + seconds;
        RunUntil([&] { return app->engine().time().time() >= until; }, 10000);
    }

    // What the new-game window does: the record, kept across the scene load, then the game scene 0.5 s later.
    void StartNewGame()
    {
        GameObject& holder = scenes().CreateObject("MainMenuPreferences");
        auto& record = holder.AddComponent<MainMenuPreferences>();
        record.server = true;
        record.originalSeed = std::string(Seed);
        record.mapSeed = GameStart::GetIntFromSeed(Seed);
        record.normal = true;
        RunFor(0.5);
        scenes().LoadScene("GRID_Generation");
        app->Step();
    }

    test::TempFolder data;
    std::unique_ptr<GameApp> app;
};

TEST_F(Scenario_NewGame, FromTheHandOverRecordToTheStandingLevel)
{
    ScopedLogCapture log;
    StartNewGame();
    ASSERT_EQ(scenes().activeScene().name(), "GRID_Generation");
    auto* loading = scenes().FindObjectOfType<VYRLoading>();
    ASSERT_NE(loading, nullptr);
    RoomTemplates* hub = RoomTemplates::instance.Get();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().tag(), "Rooms");
    ASSERT_EQ(ResourcesManager::instance.Get(), hub->gameObject().GetComponent<ResourcesManager>());
    EXPECT_NE(ResourcesManager::instance->GetObject("fpscontroller"), nullptr) << "the body of every player";
    EXPECT_EQ(loading->statusLine, GameText("game.loadingscreen.preparing"));
    EXPECT_NE(loading->statusLine, "game.loadingscreen.preparing") << "the English texts came along";
    ASSERT_TRUE(hub->input);
    EXPECT_FALSE(hub->input->activeSelf()) << "the screen hides the touch controls while it is up";

    // 2 s to the host start and the seed, 0.5 s more to the generator.
    RunFor(2.0);
    EXPECT_EQ(hub->GeneratorSeed, GameStart::GetIntFromSeed(Seed));
    EXPECT_EQ(hub->originalSeed, Seed);
    const GM* difficulty = scenes().FindObjectOfType<GM>();
    ASSERT_NE(difficulty, nullptr);
    EXPECT_TRUE(difficulty->normal);
    EXPECT_FALSE(difficulty->easy || difficulty->hard);
    EXPECT_EQ(loading->statusLine, GameText("game.loadingscreen.0"));
    EXPECT_TRUE(loading->RoomsSpawned) << "set at the dispatch, cleared when the generator starts";

    RunFor(0.6);
    EXPECT_NE(scenes().Find("MapRoot/MapGenerator"), nullptr);
    if (scenes().FindObjectOfType<FacilityBuilder>(true) == nullptr) {
        // No generator in the scene yet: the new game is dispatched and the screen waits for rooms that no one
        // builds, with the error line and nothing further on its step machine.
        EXPECT_FALSE(loading->RoomsSpawned);
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "VYRLoading: no facility generator in the scene"));
        EXPECT_EQ(loading->statusLine,
                  GameText("game.loadingscreen.error") + " " + std::to_string(GameStart::GetIntFromSeed(Seed)));
        RunFor(2.0);
        EXPECT_FALSE(loading->RoomsSpawned || loading->PlayerAndNpcsSpawned || loading->WaitForPlayer);
        EXPECT_TRUE(loading->gameObject().activeSelf());
        return;
    }

    // One grid row a frame, the overlap repair a second after the last one, the forest a second later.
    ASSERT_TRUE(RunUntil([&] { return loading->RoomsSpawned; }, 600));
    EXPECT_NEAR(loading->loadingProgress, RoomsProgress, 1e-3F);
    EXPECT_EQ(hub->AccessCode.size(), 4U);
    EXPECT_EQ(hub->MTCode.size(), 4U);
    EXPECT_FALSE(log.sink().Contains(LogLevel::Error, "VYRLoading:"));
}

} // namespace
} // namespace facility
