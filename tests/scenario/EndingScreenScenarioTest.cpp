// The ending screen of a new game of the seed "abc": the light sound, the ending's voice 2 s later, the statistics
// and the menu 2 s after that, the end-of-run achievements, and the credits that a touch leaves for the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/CreditsList.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/PauseMenu.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/Ambience.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Plays the ending screen of a running game frame by frame and checks what it shows, plays and
// grants. SetUp first brings a new game to the point of play, then finds the screen and the
// recording audio service, on which the sound checks rest. Each test calls Show with an ending's
// number and steps the clock past the delays that follow. EndSounds and Granted read the results
// back from the audio log and the achievement service.
class Scenario_EndingScreen : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        // An ASSERT inside the helper leaves only the helper, so without this check the lookups
        // below would run on a game that never started.
        if (HasFatalFailure()) {
            return;
        }
        screen = scenes().FindObjectOfType<EndScreen>(true);
        // The cast gives null unless the game runs on the recording service, and the ASSERT below
        // then stops the test.
        audio = dynamic_cast<NullAudioService*>(scenes().services().Find<AudioService>());
        ASSERT_TRUE(screen != nullptr && audio != nullptr);
    }

    // The clips the ending screen's source started, in order.
    [[nodiscard]] std::vector<std::string> EndSounds() const
    {
        std::vector<std::string> clips;
        for (const AudioCall& call : audio->calls()) {
            // Other sources play at the same time, so calls are matched by the source's id. Play
            // and PlayOneShot both count, which keeps the two in one ordered list.
            if (call.id == screen->endSound->sourceId() &&
                (call.op == AudioOp::Play || call.op == AudioOp::PlayOneShot)) {
                clips.push_back(call.clip);
            }
        }
        return clips;
    }

    [[nodiscard]] std::vector<std::string> Granted() const { return Achievements::instance->achievementsAcquired; }

    EndScreen* screen = nullptr;
    NullAudioService* audio = nullptr;
};

TEST_F(Scenario_EndingScreen, EndingFourPlaysTheFifthClipTwoSecondsAfterTheLightAndThenTheStatistics)
{
    RoomTemplates& hub = *RoomTemplates::instance;
    // These values come back in the statistics: 23 of 112 rooms, 3 refined items, and 4 of 40
    // achievements, the two set here plus the two the ending grants.
    hub.roomsCount = 112;
    hub.roomsFounded = 23;
    hub.itemsRefined = 3;
    Achievements& service = *Achievements::instance;
    service.achievementsList.resize(40);
    service.achievementsAcquired = {"008", "012"};
    // Clears what the game played before the ending, so the light sound must be the first entry.
    audio->ClearCalls();

    // Clips are counted from zero, so ending 4 plays the fifth.
    screen->Show(4);
    app->Step();
    EXPECT_TRUE(screen->ES->activeSelf());
    EXPECT_FALSE(screen->input->activeSelf());
    EXPECT_FALSE(screen->rooms->activeSelf()) << "the level is hidden";
    EXPECT_EQ(scenes().FindObjectOfType<Ambience>(true), nullptr) << "the music controller is gone";
    EXPECT_EQ(Granted(), (std::vector<std::string>{"008", "012", "console", "055"}));
    const std::string light = LoadFiles::instance->SelectedMod.sounds.LightSFX->name();
    EXPECT_EQ(EndSounds(), std::vector<std::string>{light});

    // With the 0.02 s step above this stops at about 1.92 s, just short of the voice. The next run
    // reaches 2.12 s and the one after it 4.12 s, just past the menu.
    RunFor(1.9);
    EXPECT_EQ(EndSounds().size(), 1U);
    RunFor(0.2);
    EXPECT_EQ(EndSounds(), (std::vector<std::string>{light, "EndingB1"}));
    EXPECT_FALSE(screen->Menu->activeSelf());
    RunFor(2.0);
    ASSERT_TRUE(screen->Menu->activeSelf());
    const std::string stats = screen->Text->text;
    EXPECT_NE(stats.find("23/112"), std::string::npos) << stats;
    EXPECT_NE(stats.find(": 3 "), std::string::npos) << stats;
    EXPECT_NE(stats.find("4 of 40"), std::string::npos) << stats;
    app->Step();
    EXPECT_EQ(screen->Text->text, stats) << "the filled text stays";

    // The first ending has to win: neither a second Show nor a death may add a sound or an
    // achievement, even after 5 s.
    screen->Show(2);
    scenes().FindObjectOfType<DieScreen>(true)->Show("late");
    RunFor(5.0);
    EXPECT_EQ(EndSounds().size(), 2U) << "a second ending changes nothing";
    EXPECT_EQ(Granted().size(), 4U);
    EXPECT_FALSE(scenes().FindObjectOfType<DieScreen>(true)->isShowing()) << "nor does a death after the ending";
}

TEST_F(Scenario_EndingScreen, TheHardestDifficultyGrantsKeterAndTheConsoleTakesFairPlayAway)
{
    scenes().FindObjectOfType<GM>(true)->easy = false;
    scenes().FindObjectOfType<GM>(true)->hard = true;
    RoomTemplates::instance->console_used = true;
    screen->Show(0);
    // With the console used, "console" is missing from the list, while "055" is granted as in the
    // other ending.
    EXPECT_EQ(Granted(), (std::vector<std::string>{"055", "keter"}));

    InputModule& input = scenes().services().Get<InputModule>();
    input.QueueEvent(InputEvent::Key(KeyCode::Escape, true));
    app->Step();
    EXPECT_FALSE(scenes().FindObjectOfType<PauseMenu>(true)->isShowing()) << "no pause over the ending screen";
}

TEST_F(Scenario_EndingScreen, WithoutTheEndingsClipTheStatisticsFollowAtOnce)
{
    screen->Show(0);
    // Cleared after Show, so the clip is already missing when the voice falls due at 2 s. The menu
    // then comes at once and not 2 s later.
    screen->clips.clear();
    RunFor(2.1);
    EXPECT_TRUE(screen->Menu->activeSelf());
}

TEST_F(Scenario_EndingScreen, TheCreditsScrollFromTheTopAndATouchLeavesForTheMenu)
{
    screen->Show(1);
    // Gets past the menu's appearance at 4 s, so that ShowCredits has an open menu to close.
    RunFor(4.1);
    screen->ShowCredits();
    GameObject& list = *screen->credits;
    ASSERT_TRUE(list.activeSelf());
    EXPECT_FALSE(screen->Menu->activeSelf());
    const float speed = list.GetComponent<CreditsList>()->speed;
    RunFor(1.0);
    // The list moves by its speed each second; the 5% margin covers the rounding to whole frames.
    EXPECT_NEAR(list.transform().localPosition().y, speed, speed * 0.05F) << "one second at the list's speed";
    list.SetActive(false);
    list.SetActive(true);
    EXPECT_EQ(list.transform().localPosition().y, 0.0F) << "shown again, the list starts from the top";

    InputModule& input = scenes().services().Get<InputModule>();
    // The press and the release go into separate frames, so the game sees a complete touch.
    const auto touch = [&] {
        input.QueueEvent(InputEvent::Touch(InputEventType::TouchBegan, 0, {100.0F, 100.0F}));
        app->Step();
        input.QueueEvent(InputEvent::Touch(InputEventType::TouchEnded, 0, {100.0F, 100.0F}));
        app->Step();
    };
    // The same list serves the main menu, where this flag makes it ignore touches. The identical
    // touch is sent with the flag on and then off, so only the flag can explain the change of
    // scene.
    list.GetComponent<CreditsList>()->mainMenu = true;
    touch();
    EXPECT_EQ(scenes().activeScene().name(), "GRID_Generation") << "the main menu's credits ignore a touch";
    list.GetComponent<CreditsList>()->mainMenu = false;
    touch();
    EXPECT_EQ(scenes().activeScene().name(), "MainMenuClassic");
}

} // namespace
} // namespace facility
