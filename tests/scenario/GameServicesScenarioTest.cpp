// The game-services object of the menu on the whole headless game: the account and the ads start once, and every
// return from a game to the menu asks for one new banner. Desktop runs have no ad service, so no interstitial is
// ever ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ADGPlay.hpp"
#include "game/content/GPlayService.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

constexpr const char* bannerRequest = "Ads: banner 'unset' not available";

class Scenario_GameServices : public test::GameAppFixture {
protected:
    [[nodiscard]] long Lines(std::string_view text)
    {
        const std::vector<LogLine> lines = log.sink().Lines();
        return std::count_if(lines.begin(), lines.end(), [text](const LogLine& line) { return line.text == text; });
    }

    bool RunUntilScene(std::string_view scene)
    {
        return RunUntil([&] { return scenes().activeScene().name() == scene; }, 20);
    }

    // What the menu does when a new game starts: the banner goes, the record is kept, the game scene loads.
    void StartNewGame()
    {
        scenes().FindObjectOfType<ADGPlay>()->HideBanner();
        GameObject& holder = scenes().CreateObject("MainMenuPreferences");
        auto& record = holder.AddComponent<MainMenuPreferences>();
        record.server = true;
        record.originalSeed = "services";
        record.mapSeed = GameStart::GetIntFromSeed("services");
        record.normal = true;
        scenes().LoadScene("GRID_Generation");
    }

    ScopedLogCapture log;
};

TEST_F(Scenario_GameServices, MenuGameMenuStartsTheServicesOnceAndAsksForOneNewBanner)
{
    Start(HeadlessSettings());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntilScene("MainMenuClassic"));
    RunFor(0.1);
    ASSERT_EQ(scenes().FindObjectsOfType<GPlayService>().size(), 1U);
    EXPECT_EQ(Lines("Starting ads"), 1);
    EXPECT_EQ(Lines("Starting game services"), 1);
    EXPECT_EQ(Lines("Game services initialised"), 1) << "the desktop account is always signed in";
    EXPECT_EQ(Lines(bannerRequest), 1);

    StartNewGame();
    ASSERT_TRUE(RunUntilScene("GRID_Generation"));
    RunFor(0.5);
    EXPECT_FALSE(scenes().FindObjectOfType<ADGPlay>()->prevShowBanner) << "the banner is down in the game";

    scenes().LoadScene("MainMenuClassic");
    ASSERT_TRUE(RunUntilScene("MainMenuClassic"));
    RunFor(0.1);
    EXPECT_EQ(scenes().FindObjectsOfType<GPlayService>().size(), 1U);
    EXPECT_EQ(scenes().FindObjectsOfType<ADGPlay>().size(), 1U);
    EXPECT_EQ(Lines(bannerRequest), 2);
    EXPECT_EQ(Lines("Interstitial is not ready yet"), 1);
    EXPECT_EQ(Lines("Starting game services"), 1);
}

} // namespace
} // namespace facility
