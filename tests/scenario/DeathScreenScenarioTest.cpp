// The death screen of a new game of the seed "abc": a death shows it 4 s after the fatal hit with its message,
// the saved game's line and a load button that works only while the saved game exists; its quit is the game's way
// back to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/Settings.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Brings up the death screen of a running game, either by dealing fatal damage through Health or
// by calling Show directly, and reads the outcome from the text and button components in the scene
// rather than from the screen's own state. The shared fixture starts the game, finds the screen
// once and looks up its parts by path. Quit has a fixture of its own that takes the stored menu
// style as parameter and checks what is left after the scene change. Grey is the load label's
// expected colour while its button is off.
const Color Grey{0.5F, 0.5F, 0.5F, 1.0F};

class Scenario_DeathScreen : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        // A fatal assertion inside the helper returns only from the helper, so SetUp has to check
        // for it and stop itself.
        if (HasFatalFailure()) {
            return;
        }
        screen = scenes().FindObjectOfType<DieScreen>(true);
        ASSERT_NE(screen, nullptr);
        // Starting hidden is what gives the later isShowing checks their meaning.
        ASSERT_FALSE(screen->DS->activeSelf());
    }

    // The name may itself be a path: "LoadGame/Text" is looked up as
    // DeathScreen/DS/Panel/LoadGame/Text.
    [[nodiscard]] GameObject& Part(const std::string& name)
    {
        GameObject* found = scenes().Find("DeathScreen/DS/Panel/" + name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    [[nodiscard]] ui::Button& LoadButton() { return *Part("LoadGame").GetComponent<ui::Button>(); }
    [[nodiscard]] ui::Text& LoadLabel() { return *Part("LoadGame/Text").GetComponent<ui::Text>(); }
    [[nodiscard]] std::string Shown(const std::string& name) { return Part(name).GetComponent<ui::Text>()->text; }

    // Real seconds, which go on while the screen stops the game.
    void RunForReal(double seconds)
    {
        // The deadline counts from the call, so successive calls add up: 3.9 and then 0.2 end
        // about 4.1 s after the hit, one on each side of the 4 s delay.
        const double until = scenes().time().unscaledTime() + seconds;
        RunUntil([&] { return scenes().time().unscaledTime() >= until; }, 10000);
    }

    DieScreen* screen = nullptr;
};

TEST_F(Scenario_DeathScreen, AFatalHitShowsTheScreenFourSecondsLaterOverAStoppedGame)
{
    Health::instance->ChangeHealth(200.0F, "Crushed by the closing door.");
    RunForReal(3.9);
    EXPECT_FALSE(screen->isShowing());
    RunForReal(0.2);
    ASSERT_TRUE(screen->isShowing());
    app->Step();
    EXPECT_EQ(scenes().time().timeScale(), 0.0F) << "a game of one player stops behind the screen";
    EXPECT_FALSE(screen->input->activeSelf());
    EXPECT_EQ(Shown("DeathMSG"), "Crushed by the closing door.");
    // The seed is read from the hub, so the test checks the wording without fixing the number.
    EXPECT_EQ(Shown("SaveText"), "Difficulty: Safe    Save: unnamed    Map seed: " +
                                     std::to_string(RoomTemplates::instance->GeneratorSeed));
    EXPECT_FALSE(LoadButton().interactable) << "a new game was never saved";
    EXPECT_EQ(LoadLabel().color, Grey);

    screen->Show("A second death");
    EXPECT_EQ(Shown("DeathMSG"), "Crushed by the closing door.") << "the first screen stays";
    scenes().FindObjectOfType<EndScreen>(true)->Show(3);
    EXPECT_FALSE(scenes().FindObjectOfType<EndScreen>(true)->isShowing()) << "no ending over the death screen";
}

TEST_F(Scenario_DeathScreen, TheSaveLineNamesTheDifficultyTheSaveWithoutItsExtensionAndTheSeed)
{
    // Difficulty is kept in separate flags. A new game has easy set, so it is cleared before
    // normal is set; with none set the name is "null".
    auto* difficulty = scenes().FindObjectOfType<GM>(true);
    difficulty->easy = false;
    difficulty->normal = true;
    scenes().FindObjectOfType<SaveLoad>(true)->saveName = "run1.sav";
    RoomTemplates::instance->GeneratorSeed = 1234567;
    // Show fills the texts at once: the line is read below without a step between.
    screen->Show("");
    EXPECT_EQ(Shown("SaveText"), "Difficulty: Euclid    Save: run1    Map seed: 1234567");

    difficulty->normal = false;
    EXPECT_EQ(DieScreen::DifficultyName(scenes()), "null") << "a game from a facility map file has no difficulty";
}

TEST_F(Scenario_DeathScreen, TheLoadButtonWorksOnlyWhileTheSavedGameExists)
{
    auto* saves = scenes().FindObjectOfType<SaveLoad>(true);
    // "unnamed" is the name a new game's save line shows, so this is the file the button depends
    // on.
    ASSERT_TRUE(saves->SaveGame("unnamed"));
    screen->Show("");
    EXPECT_TRUE(LoadButton().interactable);
    EXPECT_EQ(LoadLabel().color, Colors::white);

    // Deleting the file after Show makes Load check again instead of relying on the button's
    // earlier state.
    std::filesystem::remove(data.path() / "saves" / "unnamed.sav");
    screen->Load();
    EXPECT_TRUE(screen->isShowing()) << "the saved game went meanwhile: the player stays on the screen";
    EXPECT_FALSE(LoadButton().interactable);
    EXPECT_EQ(LoadLabel().color, Grey);
    // A refused load must not set the game going again, which a further frame would reveal.
    app->Step();
    EXPECT_EQ(scenes().time().timeScale(), 0.0F);
}

TEST_F(Scenario_DeathScreen, KeterDeletesTheSaveSoTheButtonStaysGrey)
{
    scenes().FindObjectOfType<GM>(true)->easy = false;
    scenes().FindObjectOfType<GM>(true)->hard = true;
    // The save has to exist before the death; otherwise a grey button would prove only that
    // nothing was ever saved.
    ASSERT_TRUE(scenes().FindObjectOfType<SaveLoad>(true)->SaveGame("unnamed"));
    Health::instance->ChangeHealth(200.0F, "");
    RunForReal(4.1);
    ASSERT_TRUE(screen->isShowing());
    EXPECT_FALSE(LoadButton().interactable);
    EXPECT_EQ(LoadLabel().color, Grey);
}

// Each case leaves the game scene, so each starts a game of its own.
class Scenario_DeathScreenQuit : public test::GameAppFixture, public testing::WithParamInterface<int> {};

// Expected outcomes: -1 opens MainMenuClassic and stores 0, 0 opens MainMenuClassic and stays 0, 1
// opens MainMenu and stays 1.
TEST_P(Scenario_DeathScreenQuit, QuitLoadsTheMenuTheStoredStyleSelects)
{
    StartNewGameUntilPlay();
    ASSERT_FALSE(HasFatalFailure());
    const int style = GetParam(); // -1: nothing stored
    if (style >= 0) {
        app->preferences().SetInt("mainMenuStyle", style);
    } else {
        app->preferences().DeleteKey("mainMenuStyle");
    }
    // The counter outlives the game scene, so only the quit takes it away.
    GameObject& counter = scenes().CreateObject("FrameCounter");
    scenes().DontDestroyOnLoad(counter);
    // The handle reads as null once its object is destroyed, so it can still be asked after Quit,
    // when a plain reference might dangle.
    const Handle<GameObject> kept(counter);
    auto* settings = scenes().FindObjectOfType<Settings>(true);
    ASSERT_NE(settings, nullptr);
    const bool withCounter = style == 1;
    // Only style 1 hands the counter to the settings. In the other cases Quit knows nothing of it,
    // and it must survive.
    if (withCounter) {
        settings->FPSCounter = &counter;
    }
    // Stops time as the death screen does, so the later check for 1 shows that Quit restores it.
    scenes().time().SetTimeScale(0.0F);
    scenes().FindObjectOfType<DieScreen>(true)->Quit();
    app->Step();
    EXPECT_EQ(scenes().activeScene().name(), style == 1 ? "MainMenu" : "MainMenuClassic");
    EXPECT_EQ(app->preferences().GetInt("mainMenuStyle"), style == 1 ? 1 : 0) << "a missing style is stored as 0";
    EXPECT_EQ(scenes().time().timeScale(), 1.0F);
    EXPECT_EQ(kept.Get() == nullptr, withCounter) << "the frame-rate counter goes with the game";
}

INSTANTIATE_TEST_SUITE_P(Styles, Scenario_DeathScreenQuit, testing::Values(-1, 0, 1));

} // namespace
} // namespace facility
