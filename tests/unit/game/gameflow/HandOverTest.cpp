/*
 * Checks what the main menu hands to the game: the difficulty name, and the preferences record
 * that has to outlive a scene change. The record tests register small scenes, load them and step
 * the engine so that the load and the components' own work can happen. Then they count the records
 * left and read the map name to see which one stayed.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// The flags are tested in the order easy, normal, hard, so with all three on the name is "Safe".
// With none on it is the text "null", not an empty one.
TEST(Gameflow_HandOver, DifficultyNameFollowsTheFirstFlagThatIsOn)
{
    struct Case {
        bool easy, normal, hard;
        std::string_view name;
    };
    const Case cases[] = {
        {false, false, false, "null"}, {true, false, false, "Safe"}, {false, true, false, "Euclid"},
        {false, false, true, "Keter"}, {true, true, true, "Safe"},   {false, true, true, "Euclid"},
    };
    for (const Case& test : cases) {
        GM gm;
        gm.easy = test.easy;
        gm.normal = test.normal;
        gm.hard = test.hard;
        EXPECT_EQ(gm.GetDifficuty(), test.name) << test.name;
    }
}

TEST(Gameflow_HandOver, RecordSurvivesTheSceneLoadAndTheNewestReplacesAnOlderOne)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    scenes.RegisterScene("MainMenu", [](SceneManager& s) {
        s.CreateObject("Preferences").AddComponent<MainMenuPreferences>().mapName = "second";
    });
    // Builds nothing, so a record found after this scene is loaded must have been carried over.
    scenes.RegisterScene("GRID_Generation", [](SceneManager&) {});
    scenes.CreateObject("Preferences").AddComponent<MainMenuPreferences>().mapName = "first";
    engine.Step();

    scenes.LoadScene("MainMenu");
    engine.Step();
    engine.Step();
    scenes.LoadScene("GRID_Generation");
    engine.Step();

    const auto records = scenes.FindObjectsOfType<MainMenuPreferences>(true);
    // Stops the test here if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records.front()->mapName, "second");
}

TEST(Gameflow_HandOver, ARecordPlacedBesideTheMenusOwnIsTheOneKept)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    scenes.RegisterScene("MainMenu", [](SceneManager& s) {
        s.CreateObject("Preferences").AddComponent<MainMenuPreferences>().mapName = "menu";
    });
    scenes.LoadScene("MainMenu");
    engine.Step();
    // Added after the menu scene has made its own record, so the later of the two has to win even
    // though no scene load comes between them.
    scenes.CreateObject("Placed").AddComponent<MainMenuPreferences>().mapName = "placed";
    engine.Step();
    engine.Step();

    const auto records = scenes.FindObjectsOfType<MainMenuPreferences>(true);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records.front()->mapName, "placed");
}

} // namespace
} // namespace facility
