// Scripted runs of the whole game on the manual clock: the command line starts a new game through the
// hand-over record, and the script waits, asserts and quits. The runs of the script runner itself use a stand-in
// game scene with the hub, the difficulty and the loading screen; the documented scripts play the real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "apps/common/GameValues.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/NamedValues.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// With `levelStands` the loading screen waits for the first tap from the start.
std::string StandInGameScene(bool levelStands)
{
    // The literal stops right after the WaitForPlayer key, so the flag is spliced in as a bare
    // JSON boolean. The tail then closes, in order, the fields, the component, its list, the
    // LoadingScreen object, the object list and the scene; a new object after LoadingScreen has to
    // go into that tail.
    return std::string(R"({
    "objects": [
        {"name": "GM", "components": [{"type": "GM"}]},
        {"name": "Hub", "components": [{"type": "RoomTemplates"}]},
        {"name": "LoadingScreen", "components": [{"type": "VYRLoading", "fields": {"WaitForPlayer": )") +
           (levelStands ? "true" : "false") + "}}]}\n    ]\n}";
}

// The path is relative, so the tests must run from the folder that holds tests/. The expected log
// lines are built from this same string, because the script runner reports the path as it was
// given.
std::string Fixture(std::string_view name) { return "tests/fixtures/scripts/" + std::string(name); }

// Google Test builds a new fixture for each test, so a test may overwrite or delete scenes in its
// content folder without affecting another.
class Scenario_ScriptedRun : public testing::Test {
protected:
    Scenario_ScriptedRun()
    {
        // Works on a copy, since the next step replaces a scene file and one test removes it; the
        // default content folder stays untouched.
        std::filesystem::copy(GameApp::DefaultContentFolder(), content, std::filesystem::copy_options::recursive);
        UseStandInGameScene(false);
    }

    void UseStandInGameScene(bool levelStands) const
    {
        // Truncation replaces the copied scene whole. The stream is a temporary, so the file is
        // flushed and closed when this statement ends and is complete before GameApp::Create can
        // read it.
        std::ofstream(content / "scenes" / "GRID_Generation.json", std::ios::trunc) << StandInGameScene(levelStands);
    }

    // A new game on seed "abc" at Euclid, as `facility --headless --new-game --seed abc --difficulty euclid`.
    GameApp::Settings NewGame(std::string_view script = {}) const
    {
        GameApp::Settings settings{{}, content};
        settings.options.headless = true;
        settings.options.fixedDt = 0.02F;
        settings.options.dataDir = (folder / "data").string();
        settings.options.newGame = true;
        settings.options.seed = "abc";
        settings.options.difficulty = CommandLine::Difficulty::Euclid;
        // A ceiling for a script that never quits: 2000 frames of 0.02 s are 40 s of game time.
        settings.options.frames = 2000;
        if (!script.empty()) {
            settings.options.script = Fixture(script);
        }
        return settings;
    }

    // The order of the members matters: content is initialised from folder, so folder must be
    // declared first. It is also destroyed after the other two.
    test::TempFolder folder;
    std::filesystem::path content = folder / "content";
    ScopedLogCapture log;
};

TEST_F(Scenario_ScriptedRun, ANewGameReachesTheGameSceneWithTheChoicesAndTheScriptQuitsOnItsLogLine)
{
    auto app = GameApp::Create(NewGame("new-game-hand-over.json"));
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ((*app)->Run(), 0);
    EXPECT_TRUE(log.sink().Contains("script: " + Fixture("new-game-hand-over.json") + " quits with status 0"));
    // A run stopped by the frame limit would have counted up to 2000, so a smaller count shows
    // that the script ended it.
    EXPECT_LT((*app)->engine().time().frameCount(), 2000) << "the quit step ends the run";

    // The scenes are read after Run has returned, which works because app still owns the engine
    // until the test ends.
    const auto* record = (*app)->engine().scenes().FindObjectOfType<MainMenuPreferences>(true);
    ASSERT_NE(record, nullptr) << "the hand-over record lives until the loading screen closes";
    EXPECT_EQ(record->gameObject().scene().kind(), Scene::Kind::Persistent);
    EXPECT_EQ(record->originalSeed, "abc");
    // The hub shows this same number as its GeneratorSeed in the failure messages of the tests
    // below, so a change in how "abc" becomes a number has to be followed there too.
    EXPECT_EQ(record->mapSeed, 346);
    EXPECT_EQ(record->saveName, "unnamed");
    EXPECT_TRUE(record->server);
    // Euclid arrives as the normal flag alone; the other two difficulty flags and the intro flag
    // stay false.
    EXPECT_FALSE(record->easy || record->hard || record->intro);
    EXPECT_TRUE(record->normal);
}

TEST_F(Scenario_ScriptedRun, AFailedAssertionEndsTheRunWithItsReason)
{
    auto app = GameApp::Create(NewGame("wrong-seed.json"));
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ((*app)->Run(), 1);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "script failed: " + Fixture("wrong-seed.json") +
                                                         " step 2 (assert): hub.GeneratorSeed is 346, expected 347"));
}

TEST_F(Scenario_ScriptedRun, AWaitThatRunsOutEndsTheRunWithItsReason)
{
    struct Case {
        const char* name;
        std::optional<long> frames;
        const char* reason;
    };
    // Both cases play the same script. Without a frame limit the step's own 1.5 s run out, which
    // is 75 frames of 0.02 s. With a limit of 10 frames the run stops after about 0.2 s, long
    // before the step would time out.
    const Case cases[] = {
        {"its own time limit", std::nullopt, "did not appear within 1.5 s"},
        {"the run's frame limit", 10, "the run reached --frames 10 before this step was done"},
    };
    for (const Case& c : cases) {
        // Both cases log to the one capture of the fixture, so it is emptied first; otherwise a
        // line from the case before could be taken for this one's.
        log.sink().Clear();
        auto settings = NewGame("never-appears.json");
        settings.options.frames = c.frames;
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 1) << c.name;
        // Only the timeout message names the awaited log line. The frame limit message goes
        // straight from the step to its reason, so the middle part is empty when frames is set.
        const std::string line = "script failed: " + Fixture("never-appears.json") +
                                 " step 1 (waitLog): " + (c.frames ? "" : "the log line \"a line nobody writes\" ") +
                                 c.reason;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, line)) << c.name;
    }
}

TEST_F(Scenario_ScriptedRun, AValueThatNeverMatchesSaysWhatItWasLast)
{
    auto app = GameApp::Create(NewGame("seed-never-matches.json"));
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ((*app)->Run(), 1);
    // The wait lasts 0.5 s, or 25 frames. Reporting 346 as the last value tells a wrong value
    // apart from one that could not be read.
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "script failed: " + Fixture("seed-never-matches.json") +
                                                         " step 2 (waitValue): the value hub.GeneratorSeed did not "
                                                         "become 12345678 within 0.5 s; it was 346 last"));
}

TEST_F(Scenario_ScriptedRun, AMalformedScriptIsRefusedBeforeTheGameStarts)
{
    // The script is parsed inside Create, so the mistake in a later step is found before any
    // earlier step has been played, and Run is never called.
    const auto app = GameApp::Create(NewGame("malformed.json"));
    ASSERT_FALSE(app.ok());
    EXPECT_EQ(app.error(), Fixture("malformed.json") + ": step 2: unknown action \"jump\"");
}

TEST_F(Scenario_ScriptedRun, AStartThisBuildCannotMakeSaysSoInOneLine)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one changes the new-game options that NewGame has filled in.
        void (*set)(CommandLine&);
        const char* error; // at start-up; empty when the run itself ends with `reason`
        const char* reason;
    };
    const Case cases[] = {
        {"a save name that is a path",
         [](CommandLine& line) {
             line.newGame = false;
             line.load = "../elsewhere";
         },
         "--load: ", ""},
        {"the opening sequence, which would strand the player in an empty intro area",
         [](CommandLine& line) { line.intro = true; }, "--intro: the opening sequence is not in this build yet", ""},
        {"a restore without the saved-game service",
         [](CommandLine& line) {
             line.newGame = false;
             line.load = "first";
         },
         "", "--load: the game scene has no saved-game service yet, so saved games cannot be restored"},
        {"a map file without the map reader",
         [](CommandLine& line) {
             line.newGame = false;
             line.map = "tower";
         },
         "", "--map: the game scene has no facility-map reader yet, so map files cannot be loaded"},
    };
    for (const Case& c : cases) {
        log.sink().Clear();
        auto settings = NewGame();
        // The load and map cases turn newGame off, so the seed "abc" from NewGame is dropped
        // rather than left without the new game it belongs to. The difficulty stays Euclid in
        // every case.
        settings.options.seed.clear();
        c.set(settings.options);
        auto app = GameApp::Create(settings);
        // A non-empty error means that Create itself must refuse. The loop then moves on, because
        // a failed result holds no app to run. Only the start of the message is compared, so the
        // "--load: " case leaves the rest of the wording open.
        if (*c.error != '\0') {
            ASSERT_FALSE(app.ok()) << c.name;
            EXPECT_TRUE(app.error().starts_with(c.error)) << c.name << ": " << app.error();
            continue;
        }
        ASSERT_TRUE(app.ok()) << c.name << ": " << app.error();
        EXPECT_EQ((*app)->Run(), 1) << c.name;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, c.reason)) << c.name;
    }
}

TEST_F(Scenario_ScriptedRun, TheFirstTapComesFromNoTapOrFromTheScriptsInput)
{
    struct Case {
        const char* name;
        bool noTap;
        const char* script;
    };
    const Case cases[] = {
        {"--no-tap", true, "first-tap.json"},
        {"a tap at the screen centre", false, "tap-centre.json"},
    };
    // Written once for both cases, and before the first Create, because both apps load the scene
    // from the same content folder.
    UseStandInGameScene(true);
    for (const Case& c : cases) {
        auto settings = NewGame(c.script);
        settings.options.noTap = c.noTap;
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 0) << c.name;
        // This error is the expected sign that the loading screen took the tap. It does not fail
        // the script, so the run still ends with status 0.
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "VYRLoading: there is no local player to start"))
            << c.name << ": the stand-in scene has no player, but the tap reached the loading screen";
    }
}

TEST_F(Scenario_ScriptedRun, AScreenshotTheRendererDidNotWriteFailsTheRun)
{
    auto settings = NewGame("screenshot-headless.json");
    // The screenshot step needs no game, so the run does without the game scene.
    settings.options.newGame = false;
    auto app = GameApp::Create(settings);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ((*app)->Run(), 1);
    // A picture named by a script step is expected in the screenshots folder below the data
    // folder, whereas the option further down is given a full path.
    const std::string picture = (folder / "data" / "screenshots" / "first.png").string();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "script failed: " + Fixture("screenshot-headless.json") +
                                                         " step 1 (screenshot): the renderer wrote no picture to " +
                                                         picture + " (a headless run draws nothing)"));

    // The second half asks for the picture through the option instead of a script step. With no
    // script left to quit, the limit of one frame ends the run. The log need not be cleared, as
    // this message starts with "--screenshot:" and the earlier one with "script failed:".
    settings.options.script.clear();
    settings.options.frames = 1;
    settings.options.screenshot = (folder / "last.png").string();
    auto last = GameApp::Create(settings);
    ASSERT_TRUE(last.ok()) << last.error();
    EXPECT_EQ((*last)->Run(), 1);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "--screenshot: the renderer wrote no picture to " +
                                                         settings.options.screenshot +
                                                         " (a headless run draws nothing)"));
}

TEST_F(Scenario_ScriptedRun, WithoutTheGameSceneANewGameIsRefused)
{
    std::filesystem::remove(content / "scenes" / "GRID_Generation.json");
    const auto app = GameApp::Create(NewGame());
    ASSERT_FALSE(app.ok());
    EXPECT_EQ(app.error(), "--new-game: the game scene \"GRID_Generation\" is not in this build's content yet");
}

} // namespace
} // namespace facility

namespace facility {
namespace {

// The scripts of docs/scripted-runs.md on the real game: seed "abc", every frame 0.02 s long.
class Scenario_ScriptedPlay : public testing::Test {
protected:
    // The defaults describe a run that never started: status -1 cannot be mistaken for the 0 of a
    // successful script, and playerAt stays empty unless a position was read.
    struct Outcome {
        int status = -1;
        long frames = 0;
        std::optional<Vector3> playerAt;
    };

    Outcome Play(const std::filesystem::path& script, bool headless) const
    {
        // The real content is used in place without a copy, so tests of this fixture must not
        // change scene files. What a run writes goes to the temporary data folder, which
        // successive calls in one test share.
        GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
        settings.options.headless = headless;
        settings.options.dataDir = (folder / "data").string();
        settings.options.newGame = true;
        settings.options.seed = "abc";
        settings.options.noTap = true;
        settings.options.fixedDt = 0.02F;
        // Allows 6000 frames of 0.02 s, or 120 s of game time, before a script that is still
        // waiting fails.
        settings.options.frames = 6000;
        settings.options.script = script.string();
        auto app = GameApp::Create(settings);
        if (!app.ok()) {
            // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
            // an Outcome. The failure is recorded by hand, and the caller gets the defaults.
            ADD_FAILURE() << app.error();
            return {};
        }
        Outcome outcome;
        outcome.status = (*app)->Run();
        outcome.frames = (*app)->engine().time().frameCount();
        NamedValues values;
        AddGameValues(values, (*app)->engine().scenes());
        // The position is looked up by name among the game values, while app is still alive. A
        // missing value or one of another type leaves playerAt empty instead of throwing from
        // std::get.
        if (const auto at = values.Read("player.position"); at && std::holds_alternative<Vector3>(*at)) {
            outcome.playerAt = std::get<Vector3>(*at);
        }
        return outcome;
    }

    // The same script without its screenshots, which a headless run cannot take.
    [[nodiscard]] std::filesystem::path WithoutScreenshots(std::string_view name) const
    {
        std::ifstream in(Fixture(name));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto steps = Json::Parse(text);
        EXPECT_TRUE(steps.ok()) << steps.error();
        std::vector<Json> kept;
        // EXPECT_TRUE does not stop on a parse error, so the loop falls back to an empty list
        // rather than reading a failed result. The conditional yields a vector by value, which the
        // range loop keeps alive until it ends.
        for (const Json& step : steps.ok() ? steps->Items() : std::vector<Json>{}) {
            if (step.GetString("do") != "screenshot") {
                kept.push_back(step);
            }
        }
        const std::filesystem::path copy = folder / name;
        // The temporary stream closes at the end of the statement, so the script is fully on disk
        // before its path is handed to Play.
        std::ofstream(copy) << Json::FromArray(kept).Dump(4);
        return copy;
    }

    test::TempFolder folder;
};

TEST_F(Scenario_ScriptedPlay, TheWalkToTheFirstDoorOpensItOffscreenAndHeadlessAlike)
{
    const Outcome drawn = Play(Fixture("walk-to-door.json"), false);
    EXPECT_EQ(drawn.status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "screenshots" / "door-open.png"));

    const Outcome headless = Play(WithoutScreenshots("walk-to-door.json"), true);
    EXPECT_EQ(headless.status, 0);
    // Guards the two dereferences below, since either run may have ended without a readable player
    // position.
    ASSERT_TRUE(drawn.playerAt && headless.playerAt);
    // The comparison has no tolerance. It relies on both runs stepping by the same fixed 0.02 s
    // from the same seed, with only the screenshot steps left out of the headless one.
    EXPECT_EQ(*headless.playerAt, *drawn.playerAt) << "drawing the frames does not change where the walk ends";
}

TEST_F(Scenario_ScriptedPlay, AFarDoorIsSwitchedOffAndComesBackOnAsThePlayerWalksUpToIt)
{
    // The checks on the door are in the script itself; a failed assertion or an expired wait there
    // comes back as status 1.
    EXPECT_EQ(Play(Fixture("door-activation.json"), true).status, 0);
}

TEST_F(Scenario_ScriptedPlay, StandingStillTheFirstEntityShowsUpAtTheSameFrameOnEveryRun)
{
    const Outcome first = Play(Fixture("first-entity.json"), true);
    const Outcome second = Play(Fixture("first-entity.json"), true);
    // The status checks give the frame comparison its meaning: two runs that both hit the limit of
    // 6000 frames would also have equal counts.
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    // Compared with the first run and not with a fixed number, so a change in game balance may
    // move the frame as long as it moves in both runs.
    EXPECT_EQ(second.frames, first.frames);
}

} // namespace
} // namespace facility
