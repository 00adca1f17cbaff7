#include "game/gameflow/VYRLoading.hpp"

#include <gtest/gtest.h>

#include "game/gameflow/GameStart.hpp"
#include "game/machinery/StartBreachSounds.hpp"
#include "tests/unit/game/gameflow/SpineScene.hpp"

namespace facility {
namespace {

using test::SpineScene;

// Leaves the record as SpineScene made it, a server with no map, save or seed chosen here.
void NewGame(MainMenuPreferences& /*record*/) {}

// Counts meters by their own active flag, so the result does not depend on whether the objects
// above them are active.
int LitMeters(const VYRLoading& loading)
{
    int lit = 0;
    for (const auto& meter : loading.metters) {
        lit += meter->activeSelf() ? 1 : 0;
    }
    return lit;
}

TEST(Gameflow_Loading, ProgressAddsUpToAtMost98AndLightsItsMeters)
{
    struct Case {
        const char* name;
        std::vector<float> reports;
        float progress;
        int lit;
        std::string status;
    };
    // Each report is added to the running sum, which stops at 98. One meter is lit from the start
    // and another for each full ten percent: 49.9 lights 4 + 1 = 5, 50 lights 6 and 98 lights all
    // ten. The caption cuts the fraction off, so 49.9 reads 49%, and its last key changes from 0
    // to 50 at exactly 50. In the last case 70 - 70 + 50 + 50 gives 100, which is held at 98.
    const Case cases[] = {
        {"nothing yet", {0.0F}, 0.0F, 1, "game.loadingscreen.mapgenerating 0%: game.loadingscreen.0"},
        {"just below half", {49.9F}, 49.9F, 5, "game.loadingscreen.mapgenerating 49%: game.loadingscreen.0"},
        {"half", {25.0F, 25.0F}, 50.0F, 6, "game.loadingscreen.mapgenerating 50%: game.loadingscreen.50"},
        {"never past 98", {60.0F, 60.0F}, 98.0F, 10, "game.loadingscreen.mapgenerating 98%: game.loadingscreen.50"},
        {"reset then a restore",
         {70.0F, -70.0F, 50.0F, 50.0F},
         98.0F,
         10,
         "game.loadingscreen.mapgenerating 98%: game.loadingscreen.50"},
    };
    for (const Case& test : cases) {
        // Progress accumulates in the screen, so every case needs a scene of its own.
        SpineScene game(NewGame);
        for (const float report : test.reports) {
            game.loading->UpdateProgress(report);
        }
        EXPECT_FLOAT_EQ(game.loading->loadingProgress, test.progress) << test.name;
        EXPECT_EQ(LitMeters(*game.loading), test.lit) << test.name;
        EXPECT_EQ(game.loading->statusLine, test.status) << test.name;
    }
}

TEST(Gameflow_Loading, ProgressAfterPlayStartedShowsTheSaveCaption)
{
    SpineScene game([](MainMenuPreferences& record) { record.loadSave = "slot1"; });
    // Set by hand, so the report below arrives as if generation were already over; the caption
    // then names the save and shows no percentage.
    game.loading->mapGenerated = true;
    game.loading->UpdateProgress(50.0F);
    EXPECT_EQ(game.loading->statusLine, "game.loadingscreen.loadingSave slot1");
}

TEST(Gameflow_Loading, DispatchPrefersTheMapFileThenTheSaveThenANewGame)
{
    struct Case {
        const char* name;
        std::string mapName;
        std::string loadSave;
        std::string status;
        bool difficulty;
    };
    // The first case fills both names to show that the map wins over the save. The record asks for
    // hard in every case, yet only a new game passes it to GM; the other two leave GetDifficuty at
    // "null".
    const Case cases[] = {
        {"map and save", "tower", "slot1", "game.loadingscreen.loadingMap tower", false},
        {"save", "", "slot1", "game.loadingscreen.loadingSave slot1", false},
        {"new game", "", "", "game.loadingscreen.0", true},
    };
    for (const Case& test : cases) {
        SpineScene game([&](MainMenuPreferences& record) {
            record.mapName = test.mapName;
            record.loadSave = test.loadSave;
            record.hard = true;
        });
        game.engine.RunFor(2.1);
        EXPECT_EQ(game.loading->statusLine, test.status) << test.name;
        EXPECT_EQ(game.gm->hard, test.difficulty) << test.name;
        EXPECT_EQ(game.gm->GetDifficuty(), test.difficulty ? "Keter" : "null") << test.name;
    }
}

TEST(Gameflow_Loading, NewGameWithoutSeedTextDrawsOneAndKeepsItsText)
{
    SpineScene game(NewGame);
    game.engine.RunFor(2.1);
    EXPECT_FALSE(game.hub->originalSeed.empty());
    // The number has to follow from the stored text, so that entering the same text again gives
    // the same level; the generator must then receive that same number.
    EXPECT_EQ(game.hub->GeneratorSeed, GameStart::GetIntFromSeed(game.hub->originalSeed));
    EXPECT_EQ(game.generator->randomSeed, game.hub->GeneratorSeed);
}

TEST(Gameflow_Loading, StepMachineRunsTheFirstStepWhoseFlagIsSetEachHalfSecondAfterNext)
{
    // A map name keeps the dispatch off the new-game path, so the step flags are the ones this
    // test sets by hand.
    SpineScene game([](MainMenuPreferences& record) { record.mapName = "tower"; });
    game.engine.RunFor(2.1);
    // With this flag cleared, next() finds no step to run, and the 0.6 s below is longer than the
    // half-second delay.
    game.loading->RoomsSpawned = false;
    game.loading->next();
    game.engine.RunFor(0.6);
    EXPECT_FALSE(game.loading->PlayerAndNpcsSpawned) << "no flag, no step";

    // Two flags are set at once to expose the order of the checks. Nothing may happen 0.4 s after
    // next(); by 0.6 s the half second is over and only the step for placed doors should have run.
    game.loading->PlayerAndNpcsSpawned = true;
    game.loading->DoorsSpawned = true;
    game.loading->next();
    game.engine.RunFor(0.4);
    EXPECT_FALSE(game.loading->WaitForPlayer);
    game.engine.RunFor(0.2);
    EXPECT_TRUE(game.loading->WaitForPlayer) << "doors placed wins over the spawn step";
}

TEST(Gameflow_Loading, OpeningSequenceLeavesTheControllersOffAndStartsTheWakeUp)
{
    SpineScene game([](MainMenuPreferences& record) {
        record.originalSeed = "die";
        record.intro = true;
    });
    // WaitForPlayer marks the point where the body exists and the screen waits for a key, so Tap()
    // must not come earlier.
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.loading->WaitForPlayer; }, 600));
    test::StandInPlayer* body = game.Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), Vector3(-5.0F, 0.0F, 0.0F)) << "created at the intro spawn point";

    game.Tap();
    EXPECT_TRUE(game.hub->intro);
    EXPECT_EQ(body->started, "opening in Intro");
    // Both controllers stay off because the opening sequence, not the player, moves the body at
    // first.
    EXPECT_FALSE(body->movement);
    EXPECT_FALSE(body->characterController);
    EXPECT_TRUE(game.intro->activeSelf());
    EXPECT_FALSE(game.hub->Generator->activeSelf());
    EXPECT_EQ(game.loading->player.Get(), &body->gameObject());
}

TEST(Gameflow_Loading, DirectPlaySwitchesTheBreachOnAndAppliesTheSettingsOnceTheScreenCloses)
{
    SpineScene game([](MainMenuPreferences& record) { record.originalSeed = "die"; });
    // Placed under the loading screen, so the settings would go with it unless they are moved to
    // the top level first, which the null parent below confirms.
    GameObject& settingsObject = game.scenes.CreateObject("Settings", &game.loading->transform());
    auto& settings = settingsObject.AddComponent<test::StandInSettings>();
    GameObject& breach = game.scenes.CreateObject("StartBreachSounds");
    auto& sounds = breach.AddComponent<StartBreachSounds>();
    // Starts disabled, so finding it enabled later proves that the start of play switched it on.
    sounds.SetEnabled(false);
    ASSERT_TRUE(game.engine.RunUntil([&] { return game.loading->WaitForPlayer; }, 600));
    EXPECT_EQ(settings.applied, 0);

    game.Tap();
    EXPECT_EQ(game.Body()->started, "direct");
    EXPECT_TRUE(sounds.enabled()) << "the breach ambience starts with play";
    EXPECT_EQ(settings.applied, 1) << "the level stands: every setting once more";
    EXPECT_EQ(settingsObject.transform().parent(), nullptr) << "the settings stay when the screen goes";
    EXPECT_TRUE(settingsObject.activeInHierarchy());
}

TEST(Gameflow_Loading, AMissingTemplateShowsTheErrorLineWithTheSeed)
{
    SpineScene game([](MainMenuPreferences& record) { record.originalSeed = "NIL"; });
    // Replaces the registry's list with one that lacks "173", before any time runs in this test.
    // The spawn step must then stop with the error line and create no body, although the player's
    // own template is still listed.
    game.scenes.FindObjectOfType<ResourcesManager>()->Objects = {{"FPSController"}, {"106"}, {"066"}};
    game.engine.RunFor(6.0);
    EXPECT_EQ(game.loading->statusLine, "game.loadingscreen.error " + std::to_string(game.hub->GeneratorSeed));
    EXPECT_FALSE(game.loading->PlayerAndNpcsSpawned);
    EXPECT_EQ(game.Body(), nullptr) << "nothing is spawned";
}

TEST(Gameflow_Loading, JoiningWhileTheHostIsPausedLetsTimeRunAndLeavingStopsItAgain)
{
    SpineScene game(NewGame);
    auto& pause = game.scenes.CreateObject("PauseMenu").AddComponent<test::StandInPauseMenu>();
    game.engine.RunFor(2.1);
    // The screen has to have registered both callbacks by now, since the test calls them itself in
    // place of a real network.
    ASSERT_TRUE(game.network.connected && game.network.disconnected);

    // Reproduces a paused host: the menu is showing and time stands still. A joining client needs
    // time to run, so the scale must go to 1 although the menu stays open.
    pause.showing = true;
    game.scenes.time().SetTimeScale(0.0F);
    game.network.connected(1);
    EXPECT_EQ(game.scenes.time().timeScale(), 1.0F);
    EXPECT_EQ(game.network.players.back(), (std::pair<std::string, ClientId>{"FPSController(Clone)", 1}));

    // The departed client's body is removed by hand before the callback, leaving the host alone.
    // As the menu is still showing, the time scale must return to 0.
    game.network.players.pop_back();
    game.network.disconnected(1);
    EXPECT_EQ(game.scenes.time().timeScale(), 0.0F);
}

TEST(Gameflow_Loading, AClientThatCannotConnectSaysSoOnTheStatusLine)
{
    SpineScene game([](MainMenuPreferences& record) {
        record.server = false;
        record.ip = "127.0.0.1";
        record.port = 7777;
    });
    // The caption is already there before the test advances the engine; the join itself is only
    // checked after 2.1 s.
    EXPECT_EQ(game.loading->statusLine, "Connecting to server: 127.0.0.1:7777");
    game.engine.RunFor(2.1);
    EXPECT_EQ(game.network.joined, "127.0.0.1:7777") << "the typed port is used";
    // Failure is a flag that the screen has to notice by itself, within a single frame.
    game.network.failed = true;
    game.engine.Step();
    EXPECT_EQ(game.loading->statusLine, "Could not connect to server: 127.0.0.1:7777");
}

} // namespace
} // namespace facility
