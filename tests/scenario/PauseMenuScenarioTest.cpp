// The pause menu of a new game of the seed "abc", as the player meets it: Escape opens it over the running game,
// stops time and every sound but the radio's, and the buttons save by the rules of the difficulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "game/content/LanguageText.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/Settings.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/AchievementsMenu.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/gameflow/ConsoleView.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/PauseMenu.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Drives the pause menu with real key events and direct calls of its button methods, then reads
// the result from the time scale, the sounds, the labels and the save file on disk. Game time
// stands still while the menu is up, so whatever must go on then is measured in unscaled time.
// Most checks run a frame after closing the menu before they look at the game. The exit cases
// reuse the same fixture with parameters, because leaving the scene ends the game they started.
const Color Red{1.0F, 0.0F, 0.0F, 1.0F};
const Color Green{0.0F, 1.0F, 0.0F, 1.0F};

class Scenario_PauseMenu : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        if (HasFatalFailure()) {
            return;
        }
        HoldTheStatueStill();
        menu = scenes().FindObjectOfType<PauseMenu>(true);
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->isShowing()) << "the game starts running";
    }

    // A key goes down in one frame and up in the next, as the player taps it.
    void TapKey(KeyCode key)
    {
        // The release matters as much as the press: without it the next tap of the same key would
        // not be a new press. Two frames have passed when this returns.
        InputModule& input = scenes().services().Get<InputModule>();
        input.QueueEvent(InputEvent::Key(key, true));
        app->Step();
        input.QueueEvent(InputEvent::Key(key, false));
        app->Step();
    }

    [[nodiscard]] float TimeScale() { return scenes().time().timeScale(); }

    // A looping sound of the sound table on a new object of that name.
    AudioSource& PlayingSource(const std::string& name)
    {
        auto& source = scenes().CreateObject(name).AddComponent<AudioSource>();
        // The source stays silent until Play, when its clip is set, and it loops so that reaching
        // the end of the clip cannot be mistaken for being paused.
        source.playOnAwake = false;
        source.loop = true;
        source.clip = LoadFiles::GetClip(LoadFiles::instance->SelectedMod.sounds.Music, "Ending");
        source.Play();
        return source;
    }

    [[nodiscard]] std::string SaveLabel() const { return menu->save->text; }
    [[nodiscard]] Color SaveColour() const { return menu->save->color; }

    PauseMenu* menu = nullptr;
};

TEST_F(Scenario_PauseMenu, EscapeStopsTheGameOfOnePlayerAndEverySoundButTheRadio)
{
    // Both sources are made the same way and differ just in their object names, so the name is
    // what keeps the radio playing through the pause.
    AudioSource& radio = PlayingSource("RadioObj");
    AudioSource& hum = PlayingSource("Hum");
    ASSERT_TRUE(radio.isPlaying() && hum.isPlaying());
    GameObject* hud = scenes().Find("HUD/TouchControls");
    ASSERT_NE(hud, nullptr);

    TapKey(KeyCode::Escape);
    ASSERT_TRUE(menu->isShowing());
    EXPECT_EQ(menu->desc->text, "Difficulty: Safe\nSave: unnamed\nMap seed: abc");
    EXPECT_EQ(TimeScale(), 0.0F) << "one player: time stands still";
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(radio.isPlaying()) << "the radio plays on";
    EXPECT_FALSE(hum.isPlaying());

    menu->Resume();
    app->Step();
    EXPECT_EQ(TimeScale(), 1.0F);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(hum.isPlaying()) << "the sound goes on where it stopped";
    EXPECT_TRUE(radio.isPlaying());

    // Stopped while the game runs, so the next pause finds it silent. Closing the menu may resume
    // only what that pause itself halted.
    hum.Stop();
    TapKey(KeyCode::Escape);
    menu->Resume();
    app->Step();
    EXPECT_FALSE(hum.isPlaying()) << "a stopped sound does not start again";
}

TEST_F(Scenario_PauseMenu, TheFrameThatShowsTheMenuDrawsItsLabelsInTheChosenLanguage)
{
    InputModule& input = scenes().services().Get<InputModule>();
    // Only the press and a single frame, not TapKey: its second frame would hide a label that gets
    // its text one frame late.
    input.QueueEvent(InputEvent::Key(KeyCode::Escape, true));
    app->Step();
    ASSERT_TRUE(menu->isShowing());
    const UiSystem* ui = scenes().services().Find<UiSystem>();
    ASSERT_NE(ui, nullptr);
    const std::vector<LanguageText*> labels = menu->Main->GetComponentsInChildren<LanguageText>();
    ASSERT_FALSE(labels.empty());
    for (LanguageText* label : labels) {
        auto* text = label->GetComponent<ui::Text>();
        ASSERT_NE(text, nullptr) << label->key;
        // The check reads what the interface draws, not the component's own text, as the two can
        // differ until the interface is updated.
        const UiElement* drawn = ui->Find(text->rectTransform().ExistingElement());
        ASSERT_TRUE(drawn != nullptr && drawn->text) << label->key << " is drawn";
        EXPECT_EQ(drawn->text->text, GameText(label->key)) << label->key;
    }
}

TEST_F(Scenario_PauseMenu, SaveAnswersByDifficultyDeathAndTheMomentAndWritesOnlyOnSafe)
{
    auto* difficulty = scenes().FindObjectOfType<GM>(true);
    auto* saves = scenes().FindObjectOfType<SaveLoad>(true);
    Health* vitals = Health::instance.Get();
    ASSERT_TRUE(difficulty != nullptr && saves != nullptr && vitals != nullptr);
    const std::filesystem::path file = data.path() / "saves" / "unnamed.sav";

    // One row sets the difficulty flags, the blood loss and whether the moment allows saving, then
    // names the expected answer and whether a file appears. A blood loss of 100 counts as dead:
    // "Safe and dead" would be allowed to save by its difficulty, yet answers game.save.youdied in
    // red and writes nothing.
    struct Case {
        const char* what;
        bool easy, normal, hard;
        float bloodLoss;
        bool canSave;
        const char* key;
        Color colour;
        bool written;
    };
    const Case cases[] = {
        {"Euclid", false, true, false, 0.0F, true, "game.save.youcantsave", Red, false},
        {"Keter", false, false, true, 0.0F, true, "game.save.youcantsave", Red, false},
        {"Safe and dead", true, false, false, 100.0F, true, "game.save.youdied", Red, false},
        {"Safe in a set piece", true, false, false, 0.0F, false, "game.save.cantsave", Red, false},
        {"Safe", true, false, false, 0.0F, true, "game.save.saved", Green, true},
    };
    for (const Case& c : cases) {
        // Removed before each row, so that a file found afterwards can only come from this row's
        // save. Removing a file that is not there is no error.
        std::filesystem::remove(file);
        difficulty->easy = c.easy;
        difficulty->normal = c.normal;
        difficulty->hard = c.hard;
        vitals->Bloodloss = c.bloodLoss;
        saves->canSave = c.canSave;
        TapKey(KeyCode::Escape);
        ASSERT_TRUE(menu->isShowing()) << c.what;
        menu->Save();
        EXPECT_EQ(SaveLabel(), GameText(c.key)) << c.what;
        EXPECT_EQ(SaveColour(), c.colour) << c.what;
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.what;
        menu->Resume();
        app->Step();
        // Opened a second time to see that neither the answer nor its colour is left over from the
        // last save.
        TapKey(KeyCode::Escape);
        EXPECT_EQ(SaveLabel(), GameText("game.pause.save")) << c.what << ": the label is new at the next opening";
        EXPECT_EQ(SaveColour(), Colors::white) << c.what;
        // Leaves the menu closed, so that the next row's Escape opens it.
        menu->Resume();
        app->Step();
    }
}

TEST_F(Scenario_PauseMenu, AnEntityNearerThanEightUnitsEndsThePauseAfterTwentySecondsOfRealTime)
{
    auto* statue = scenes().FindObjectOfType<VYR173AI>();
    GameObject* player = scenes().FindWithTag("Player");
    ASSERT_TRUE(statue != nullptr && player != nullptr) << "the new game has its first entity";
    // Without its controller the statue holds the point it is put at, inside a wall or not.
    statue->GetComponent<CharacterController>()->SetEnabled(false);
    // Measured from where the player stands at the call, so it is called again right before an
    // opening that depends on the distance.
    const auto standAt = [&](float distance) {
        statue->transform().SetPosition(player->transform().position() + Vector3(distance, 0.0F, 0.0F));
    };

    // The limit itself is outside the range: 8.0 starts no timer, while 7.9 below does.
    standAt(8.0F);
    TapKey(KeyCode::Escape);
    EXPECT_FALSE(menu->hidingTimerRunning()) << "at 8 units the player may hide";
    menu->Resume();
    app->Step();

    standAt(7.9F);
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(menu->hidingTimerRunning());
    // Unscaled time, because game time does not advance while the menu is up.
    const double opened = scenes().time().unscaledTime();
    RunUntil([&] { return scenes().time().unscaledTime() - opened >= 15.0; }, 2000);
    EXPECT_TRUE(menu->isShowing()) << "time stands still, but real time runs";
    menu->Resume();
    app->Step();
    EXPECT_FALSE(menu->hidingTimerRunning()) << "hiding the menu cancels the timer";

    standAt(7.9F);
    TapKey(KeyCode::Escape);
    const double reopened = scenes().time().unscaledTime();
    // The 15 s spent in the earlier opening must not count. Had they carried over, the menu would
    // close after 5 s here instead of 20.
    RunUntil([&] { return !menu->isShowing(); }, 2000);
    // The clock was read after both frames of the key tap, so the measured span can come out
    // slightly short of HidingSeconds; the 0.1 s allows for that.
    EXPECT_NEAR(scenes().time().unscaledTime() - reopened, PauseMenu::HidingSeconds, 0.1) << "a fresh 20 s";
    app->Step();
    EXPECT_EQ(TimeScale(), 1.0F);
    EXPECT_EQ(RoomTemplates::instance->ShownText(), GameText("game.menu.a1"));
    EXPECT_TRUE(RoomTemplates::instance->stopHidingSource->isPlaying()) << "the stop-hiding sound plays";
    EXPECT_TRUE(menu->Main->activeSelf()) << "the menu opens on its main buttons next time";
}

TEST_F(Scenario_PauseMenu, ThePanelsOfTheMenuAndTheAchievementsPageKeepThePause)
{
    ui::Toggle& consoleSwitch = *scenes().FindObjectOfType<Settings>(true)->enableConsole;
    TapKey(KeyCode::Escape);
    // Sets the switch without calling its listeners, so Console has to read the switch's value
    // when the button is pressed.
    consoleSwitch.SetIsOnWithoutNotify(false);
    menu->Console();
    EXPECT_FALSE(menu->consoleView->activeSelf()) << "the console switch is off";
    EXPECT_TRUE(menu->Main->activeSelf());
    consoleSwitch.SetIsOnWithoutNotify(true);
    menu->Console();
    EXPECT_TRUE(menu->consoleView->activeSelf());
    EXPECT_TRUE(menu->returnButton->activeSelf());
    EXPECT_FALSE(menu->Main->activeSelf());
    // The console gets one frame after being switched on before its focus is checked.
    app->Step();
    auto* console = menu->consoleView->GetComponent<ConsoleView>();
    ASSERT_NE(console, nullptr) << "the button shows the developer console";
    auto* ui = scenes().services().Find<UiSystem>();
    ASSERT_EQ(ui->FocusedInputField(), console->inputField->rectTransform().Element()) << "typing goes to its line";
    ui->TypeText("help");
    ui->Submit();
    app->Step();
    // The help text ends with the command registered last, so comparing with the last registration
    // still holds when commands are added.
    EXPECT_TRUE(console->logTextArea->text.ends_with(console->console().registrations().back().command))
        << "the paused game runs the line";
    menu->Return();
    EXPECT_FALSE(menu->consoleView->activeSelf());
    EXPECT_TRUE(menu->Main->activeSelf());

    // The settings are left open on purpose: closing the menu from there, without Return, must
    // still bring back the main buttons and the console button at the next opening.
    menu->SettingsMenu();
    EXPECT_FALSE(menu->Main->activeSelf());
    EXPECT_FALSE(menu->consoleButton->activeSelf());
    menu->Resume();
    app->Step();
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(menu->Main->activeSelf()) << "closing with the settings open still leaves the main buttons";
    EXPECT_TRUE(menu->consoleButton->activeSelf());

    menu->Achievements();
    app->Step();
    AchievementsMenu* page = menu->achievements.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->gameObject().activeSelf());
    // The menu is hidden but time stays at zero, so being paused cannot be judged from isShowing
    // alone. Going back from the page shows the menu again without time having run.
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(TimeScale(), 0.0F) << "the achievements page keeps the game paused";
    page->Back();
    app->Step();
    EXPECT_TRUE(menu->isShowing());
    EXPECT_EQ(TimeScale(), 0.0F);
}

TEST_F(Scenario_PauseMenu, EscapeDoesNothingOverTheDeathScreen)
{
    auto* death = scenes().FindObjectOfType<DieScreen>(true);
    ASSERT_NE(death, nullptr);
    death->Show("test");
    TapKey(KeyCode::Escape);
    EXPECT_FALSE(menu->isShowing());
}

// Each case leaves the game scene, so each starts a game of its own.
struct ExitCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ in
    // each case.
    const char* what;
    bool hard;
    float bloodLoss;
    bool canSave;
    bool saved;
};

class Scenario_PauseMenuExit : public Scenario_PauseMenu, public testing::WithParamInterface<ExitCase> {};

TEST_P(Scenario_PauseMenuExit, ExitSavesFirstOnlyOnKeterWithSavingAllowedAndThePlayerAlive)
{
    const ExitCase& c = GetParam();
    auto* difficulty = scenes().FindObjectOfType<GM>(true);
    // Easy and hard are set as opposites, so a row is either Safe or Keter.
    difficulty->easy = !c.hard;
    difficulty->hard = c.hard;
    Health::instance->Bloodloss = c.bloodLoss;
    TapKey(KeyCode::Escape);
    scenes().FindObjectOfType<SaveLoad>(true)->canSave = c.canSave;
    menu->Exit();
    // The frame carries out the scene change. The menu belongs to the scene being left, so the
    // checks below use just the scene manager and the disk.
    app->Step();
    EXPECT_EQ(std::filesystem::exists(data.path() / "saves" / "unnamed.sav"), c.saved) << c.what;
    EXPECT_EQ(scenes().activeScene().name(), "MainMenuClassic") << "no menu style stored: the classic menu";
    // The pause's zero time scale must not carry over into the main menu.
    EXPECT_EQ(TimeScale(), 1.0F);
}

// Keter alone is expected to leave a file; the two rows after it each change one condition, blood
// loss 100 or saving not allowed, and that is enough to prevent the save.
INSTANTIATE_TEST_SUITE_P(Cases, Scenario_PauseMenuExit,
                         testing::Values(ExitCase{"Safe", false, 0.0F, true, false},
                                         ExitCase{"Keter", true, 0.0F, true, true},
                                         ExitCase{"KeterAndDead", true, 100.0F, true, false},
                                         ExitCase{"KeterInASetPiece", true, 0.0F, false, false}),
                         [](const testing::TestParamInfo<ExitCase>& row) { return std::string(row.param.what); });

} // namespace
} // namespace facility
