/*
 * Runs console lines against a headless player rig and checks both the answers in the scroll-back
 * and the effect on the scene. A listener copies each new entry into a list of its own; Run
 * returns the entries one line added and Answer picks the reply after the echo. Failing commands
 * give no answer, so they are recognised by the returned flag and the error log. Some state, such
 * as notarget and the locale, is shared by the whole process and has to be put back after use.
 */
#include "game/gameflow/ConsoleCommands.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "game/content/Settings.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/interfaces/EndingScreen.hpp"
#include "game/interfaces/InfectionLevel.hpp"
#include "game/interfaces/PauseScreen.hpp"
#include "game/machinery/Lever.hpp"
#include "game/player/NoclipController.hpp"
#include "tests/unit/game/player/PlayerPartDoubles.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

using Words = std::vector<std::string>;

// The pause menu and the ending screen, writing down the order in which the console reaches them.
struct OrderedScreens {
    std::vector<std::string> calls;
};

struct RecordingPauseMenu final : Behaviour, PauseScreen {
    FACILITY_STAND_IN(RecordingPauseMenu)
    OrderedScreens* order = nullptr;
    // Reports an open menu, so the ending command has something to close.
    [[nodiscard]] bool isShowing() const override { return true; }
    void Resume() override { order->calls.emplace_back("Resume"); }
};

struct RecordingEndScreen final : Behaviour, EndingScreen {
    FACILITY_STAND_IN(RecordingEndScreen)
    OrderedScreens* order = nullptr;
    [[nodiscard]] bool isShowing() const override { return false; }
    void Show(int ending) override { order->calls.push_back("Show " + std::to_string(ending)); }
};

// Keeps the last infection value it was given, in place of a real chamber.
struct RecordingInfection final : Behaviour, InfectionLevel {
    FACILITY_STAND_IN(RecordingInfection)
    float infection = 0.0F;
    void SetInfection(float value) override { infection = value; }
};

// The local player of the player rig, with the console of its scene beside it.
class Console_Commands : public testing::Test {
protected:
    void SetUp() override
    {
        // The status answer prints this position, and the refused tele lines must leave it as it
        // is; the fraction shows how numbers are written.
        body().transform().SetPosition({1.5F, 0.0F, -2.0F});
        rig.hub->roomName = "room2";
        rig.Frame();
        // The console tests depend on the rig's health being the shared instance, so a failed
        // setup ends here and not in some later check.
        ASSERT_EQ(Health::instance.Get(), rig.health);
    }
    // The flag is static and would outlive this rig, leaking into the next test.
    void TearDown() override { Health::notarget = false; }

    // The entries the line added to the scroll-back.
    Words Run(const std::string& line)
    {
        // Remembers where the list stood, so that only the entries of this line are returned.
        const std::size_t before = appended.size();
        lastRan = console.runCommandString(line);
        return {appended.begin() + static_cast<std::ptrdiff_t>(before), appended.end()};
    }
    // The one answer the line gave after its echo; empty when it gave none.
    std::string Answer(const std::string& line)
    {
        const Words added = Run(line);
        // The echo, "$ " and the line, is always the first entry; a single entry therefore means
        // that no answer came.
        return added.size() >= 2 ? added.back() : std::string();
    }

    [[nodiscard]] GameObject& body() const { return *rig.body; }
    // Creates the map on first use, with its generator as a child, so tests that need no map run
    // without one. Later calls return the same object.
    [[nodiscard]] GameObject& MapRoot()
    {
        if (mapRoot == nullptr) {
            mapRoot = &rig.headless.scenes().CreateObject("MapRoot");
            rig.headless.scenes().CreateObject("MapGenerator", &mapRoot->transform()).AddComponent<MapGenerator>();
        }
        return *mapRoot;
    }

    test::PlayerRig rig;
    ConsoleController console{rig.headless.scenes()};
    // Every entry ever added, the scroll-back's cap aside.
    Words appended;
    // Declared after the console and the list because it uses both while being initialised. The
    // newest entry is at the back of the log it receives.
    int listener = console.AddLogChangedListener([this](const Words& log) { appended.push_back(log.back()); });
    bool lastRan = true;
    GameObject* mapRoot = nullptr;
};

// Runs six switches through the same steps: two bare toggles, then a series of words. Each row
// knows how to read its state and which answers to expect.
TEST_F(Console_Commands, EverySwitchTakesTheSwitchWordsAndTogglesOnAnyOtherWord)
{
    SceneManager& scenes = rig.headless.scenes();
    auto& flight = body().AddComponent<NoclipController>();
    GameObject& counter = scenes.CreateObject("FPSCounter");
    Settings::instance = scenes.CreateObject("Settings").AddComponent<Settings>();
    Settings::instance->FPSCounter = counter;
    auto& warheads = scenes.CreateObject("room2nuke", &MapRoot().transform()).AddComponent<room2nuclear>();

    struct Case {
        const char* command;
        std::function<bool()> state;
        const char* on;
        const char* off;
    };
    // The warhead row counts as on only when both flags are set, so a command that reached just
    // one of them would fail.
    const Case cases[] = {
        {"godmode", [&] { return rig.health->godmode; }, "GODMODE ON.", "GODMODE OFF."},
        {"notarget", [] { return Health::notarget; }, "NOTARGET ON.", "NOTARGET OFF."},
        {"noclip", [&] { return flight.noclipEnabled; }, "NOCLIP ON.", "NOCLIP OFF."},
        {"infinitestamina", [&] { return rig.stamina->infinityStamina; }, "INFINITESTAMINA ON.",
         "INFINITESTAMINA OFF."},
        {"showfps", [&] { return counter.activeSelf(); }, "FPS COUNTER ON.", "FPS COUNTER OFF."},
        {"toggle_warhead_lever", [&] { return warheads.AWEnabled && warheads.OWEnabled; }, "WARHEAD ON.",
         "WARHEAD OFF."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string command = c.command;
        // The start is read rather than assumed, so the rows work whether their switch begins on
        // or off.
        const bool start = c.state();
        EXPECT_EQ(Answer(command), start ? c.off : c.on);
        EXPECT_EQ(c.state(), !start);
        EXPECT_EQ(Answer(command), start ? c.on : c.off) << "no argument twice is back at the start";
        EXPECT_EQ(c.state(), start);

        struct Word {
            const char* word;
            bool on;
        };
        // Known words set the state whatever it was before and ignore case. An unknown word
        // toggles, so the two "maybe" entries need the off left by "FALSE" before them: the first
        // turns the switch on, the second off again.
        const Word words[] = {{"ON", true}, {"off", false},   {"True", true},  {"0", false},
                              {"1", true},  {"FALSE", false}, {"maybe", true}, {"maybe", false}};
        for (const Word& w : words) {
            EXPECT_EQ(Answer(command + " " + w.word), w.on ? c.on : c.off) << w.word;
            EXPECT_EQ(c.state(), w.on) << w.word;
        }
    }
    EXPECT_FALSE(NoclipController::en);
}

// The printed values are the meters multiplied by five: 3 prints as 15, and an exhausted stamina
// prints as -25, which shows that a negative value is not cut off at zero.
TEST_F(Console_Commands, StatusShowsWhereThePlayerIsAndBothMetersTimesFive)
{
    EXPECT_EQ(Answer("status"), "Player status:\nPosition: 1.5,0,-2\nRoom: room2\nBlink value: 95\n"
                                "Stamina value: 95");
    rig.stamina->m = Stamina::Exhausted;
    rig.blink->m = 3;
    // The command word is matched without regard to case.
    EXPECT_EQ(Answer("STATUS"), "Player status:\nPosition: 1.5,0,-2\nRoom: room2\nBlink value: 15\n"
                                "Stamina value: -25");
}

TEST_F(Console_Commands, NumbersAreWrittenAndReadWithAPointWhateverTheLocale)
{
    auto& brightness = rig.headless.scenes().CreateObject("Camera").AddComponent<ScreenBrightness>();
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    // The names of installed locales differ between systems, so several are tried until one really
    // has a decimal comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    }
    Answer("brightness 0.75");
    EXPECT_EQ(Answer("brightness"), "Brightness value: 0.75");
    // The comma is removed, not read as a decimal point: "1,25" becomes 125.
    Answer("brightness 1,25");
    EXPECT_EQ(brightness.brightness, 125.0F) << "the three view commands drop every comma first";
    // The locale belongs to the whole process, so it is restored before the test can leave through
    // the skip below.
    std::setlocale(LC_ALL, previous.c_str());
    if (!comma) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine; read and written with '.' above";
    }
}

// The steps build on one another: the kill needs the godmode switched on before it, and the revive
// needs the death.
TEST_F(Console_Commands, ThePlayerIsHealedInjuredRevivedAndKilledWithTheConsolesDeathText)
{
    auto& screen = rig.headless.scenes().CreateObject("DieScreen").AddComponent<test::RecordingDeathScreen>();
    rig.health->Bloodloss = 40.0F;
    Answer("injure 2.5");
    EXPECT_EQ(rig.health->Injuries, 2.5F);
    Answer("heal");
    EXPECT_EQ(rig.health->Bloodloss, 0.0F);
    EXPECT_EQ(rig.health->Injuries, 0.0F);

    Answer("godmode on");
    // A kill adds no answer to the scroll-back, only the echo.
    EXPECT_EQ(Run("kill"), Words{"$ kill"});
    EXPECT_FALSE(rig.health->godmode) << "kill clears godmode first";
    EXPECT_GE(rig.health->Bloodloss, Health::DeathThreshold);
    EXPECT_TRUE(rig.motion->death);

    Answer("revive");
    EXPECT_EQ(rig.health->Bloodloss, 0.0F);
    EXPECT_FALSE(rig.motion->death);
    EXPECT_TRUE(rig.controller->enabled());
    // The revive does not call off the death screen already scheduled by the kill; it comes up
    // within these 4.5 s.
    rig.RunFor(4.5);
    EXPECT_EQ(screen.shown, Words{"game.console.death"}) << "a death screen on its way still comes";

    EXPECT_EQ(Answer("sanic"), "GOTTA GO FAST");
    EXPECT_TRUE(rig.stamina->superman);
    // The same command again switches the effect back off, with its own answer.
    EXPECT_EQ(Answer("sanic"), "WHOA SLOW DOWN");
}

TEST_F(Console_Commands, AnArgumentMissingOrNotANumberEndsTheCommandWithoutAnAnswer)
{
    struct Case {
        const char* line;
        const char* logged;
    };
    // The rows cover a missing argument, a word in place of a number, a fraction where tele wants
    // whole numbers, and a valid number whose target is absent from the scene.
    const Case cases[] = {
        {"injure", "ConsoleController.injure: argument 1 is missing"},
        {"injure lots", "ConsoleController.injure: 'lots' is not a decimal number"},
        {"tele 1.5 2 3", "ConsoleController.tele: '1.5' is not a whole number"},
        {"teleport", "ConsoleController.teleport: argument 1 is missing"},
        {"spawnitem", "ConsoleController.spawnitem: argument 1 is missing"},
        {"infect 5", "ConsoleController.infect: the scene has no VYR-008 chamber"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so a message logged by an earlier line cannot satisfy the
        // check.
        ScopedLogCapture log;
        EXPECT_EQ(Run(c.line), Words{std::string("$ ") + c.line}) << c.line;
        EXPECT_FALSE(lastRan) << c.line;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Error, c.logged)) << c.line;
    }
    // Unlike the rows above this is no failure: the line counts as run, yet the body stays where
    // it was.
    EXPECT_EQ(Run("tele 4 5"), Words{"$ tele 4 5"}) << "two numbers do nothing";
    EXPECT_TRUE(lastRan);
    EXPECT_EQ(body().transform().position(), Vector3(1.5F, 0.0F, -2.0F));
}

TEST_F(Console_Commands, TheEntityControlsReachVYR106AndEveryVYR173SwitchedOffOrNot)
{
    SceneManager& scenes = rig.headless.scenes();
    auto& vyr106 = scenes.CreateObject("106").AddComponent<VYR106AI>();
    scenes.CreateObject("Teleport173").SetTag("VYR173Teleport");
    scenes.FindWithTag("VYR173Teleport")->transform().SetPosition({7.0F, 0.0F, 7.0F});
    std::vector<VYR173AI*> statues;
    // One statue stays active and the other is switched off after its components are added; the
    // loops below expect the same result from both.
    for (const bool active : {true, false}) {
        GameObject& statue = scenes.CreateObject("173");
        statue.AddComponent<NavMeshAgent>();
        statues.push_back(&statue.AddComponent<VYR173AI>());
        statue.SetActive(active);
    }
    rig.hub->npc_list = {"106", "173", "mtf2"};
    rig.Frame();

    // While contained, VYR-106 answers a spawn but is not triggered; it has to be enabled first.
    vyr106.captured = true;
    EXPECT_EQ(Run("spawn 106"), (Words{"$ spawn 106", "VYR-106 contained."}));
    EXPECT_EQ(Answer("enable106"), "VYR-106 Enabled.");
    EXPECT_EQ(Run("spawn 106"), (Words{"$ spawn 106", "VYR-106 triggered."})) << "nothing is created";
    EXPECT_TRUE(vyr106.timing);
    // Triggering makes the existing entity start its timing with no wait left.
    EXPECT_EQ(vyr106.waitTime, 0);
    Answer("106speed 3.5");
    EXPECT_EQ(vyr106.speed, 3.5F);
    EXPECT_EQ(Answer("disable106"), "VYR-106 Disabled.");
    EXPECT_TRUE(vyr106.captured);
    // Disabling VYR-106 marks it captured and moves it to the origin, which the state answer then
    // reports.
    EXPECT_EQ(vyr106.transform().position(), Vec3::zero);
    EXPECT_EQ(Answer("106state"), "VYR-106 Status:\nCoordinates: 0, 0, 0\nContained: True");
    EXPECT_EQ(Answer("spawn 049"), "NPC not found. Use command 'npclist'.");

    Answer("173speed 4");
    EXPECT_EQ(Answer("disable173"), "VYR-173 Disabled.");
    for (const VYR173AI* statue : statues) {
        EXPECT_EQ(statue->speed, 4.0F);
        // The speed goes to the navigation agent as well as to the entity's own field; changing
        // one alone would leave the two out of step.
        EXPECT_EQ(statue->GetComponent<NavMeshAgent>()->speed(), 4.0F);
        EXPECT_FALSE(statue->canMove);
        // A single argument fills all three coordinates, so the statues are parked at (-999, -999,
        // -999).
        EXPECT_EQ(statue->transform().position(), Vector3(-999.0F));
    }
    EXPECT_EQ(Answer("173state"), "VYR-173 Status:\nCoordinates: -999, -999, -999\nContained: False");
    EXPECT_EQ(Answer("enable173"), "VYR-173 Enabled.");
    for (const VYR173AI* statue : statues) {
        EXPECT_TRUE(statue->canMove);
        // Enabling brings each statue to the object tagged VYR173Teleport, placed at (7, 0, 7)
        // above.
        EXPECT_EQ(statue->transform().position(), Vector3(7.0F, 0.0F, 7.0F));
    }
    EXPECT_EQ(Answer("096state"), "VYR-096 not found.");
}

TEST_F(Console_Commands, TheDebugShortcutsSetGodmodeFlightAndStaminaAndPutTheEntitiesAway)
{
    SceneManager& scenes = rig.headless.scenes();
    auto& flight = body().AddComponent<NoclipController>();
    auto& vyr106 = scenes.CreateObject("106").AddComponent<VYR106AI>();
    GameObject& statue = scenes.CreateObject("173");
    auto& mover = statue.AddComponent<VYR173Mover>();
    auto& vyr173 = statue.AddComponent<VYR173AI>();
    auto& infection = scenes.CreateObject("008").AddComponent<RecordingInfection>();
    rig.Frame();

    // The first shortcut turns on godmode and flight without an answer.
    EXPECT_EQ(Run("asd"), Words{"$ asd"});
    EXPECT_TRUE(rig.health->godmode);
    EXPECT_TRUE(flight.noclipEnabled);
    EXPECT_EQ(Answer("noclipspeed"), "Noclip speed: 0.25, default: 0.25");
    Answer("noclipspeed 1,5");
    // The comma is dropped here too, so "1,5" becomes 15.
    EXPECT_EQ(flight.speed, 15.0F);
    Answer("noclip off");

    // Cleared so that the second shortcut has to set it again by itself.
    rig.health->godmode = false;
    EXPECT_EQ(Run("asd2"), Words{"$ asd2"});
    EXPECT_TRUE(rig.health->godmode);
    EXPECT_TRUE(rig.stamina->infinityStamina);
    EXPECT_FALSE(vyr173.canMove);
    EXPECT_FALSE(mover.enabled());
    EXPECT_EQ(statue.transform().position(), Vector3(-999.0F));
    EXPECT_TRUE(vyr106.captured);
    // The teleport target is made only now: putting the statue away worked without it, while
    // enabling moves the statue to it.
    scenes.CreateObject("Teleport173").SetTag("VYR173Teleport");
    EXPECT_EQ(Answer("enable173"), "VYR-173 Enabled.");
    EXPECT_TRUE(vyr173.canMove);
    EXPECT_FALSE(mover.enabled()) << "enabling the entity leaves its mover off";

    Answer("infect 42.5");
    EXPECT_EQ(infection.infection, 42.5F);
}

// The recorded order matters: the pause menu has to be resumed before the ending is shown.
TEST_F(Console_Commands, EndingClosesThePauseMenuThenShowsTheEndingAndHidesTheTouchControls)
{
    SceneManager& scenes = rig.headless.scenes();
    OrderedScreens order;
    GameObject& touchControls = scenes.CreateObject("TouchControls");
    scenes.CreateObject("EndScreen").AddComponent<RecordingEndScreen>().order = &order;
    scenes.CreateObject("PauseMenu").AddComponent<RecordingPauseMenu>().order = &order;

    struct Case {
        const char* line;
        int ending;
    };
    // The numbers run backwards through the names: b1 is 4, b2 is 3, b3 is 2, a2 is 1 and a1 is 0.
    // Upper and lower case are the same, and a missing or unknown name ends in 0.
    const Case cases[] = {{"ending", 0},    {"ending B1", 4}, {"ending b2", 3},  {"ending b3", 2},
                          {"ending a2", 1}, {"ending a1", 0}, {"ending gate", 0}};
    for (const Case& c : cases) {
        order.calls.clear();
        // The previous ending hid the controls, so they are shown again to make each row prove its
        // own effect.
        touchControls.SetActive(true);
        EXPECT_EQ(Run(c.line), Words{std::string("$ ") + c.line});
        EXPECT_EQ(order.calls, (Words{"Resume", "Show " + std::to_string(c.ending)})) << c.line;
        EXPECT_FALSE(touchControls.activeSelf()) << c.line;
    }
}

// The command writes the warhead flags without moving the levers, so the room's periodic check,
// which goes by the levers, wins in the end.
TEST_F(Console_Commands, TheWarheadFlagsOfTheConsoleLastUntilTheRoomsNextLeverCheck)
{
    SceneManager& scenes = rig.headless.scenes();
    GameObject& room = scenes.CreateObject("room2nuke", &MapRoot().transform());
    auto& warheads = room.AddComponent<room2nuclear>();
    warheads.AWLever = scenes.CreateObject("AlphaLever", &room.transform()).AddComponent<Lever>();
    warheads.OWLever = scenes.CreateObject("OmegaLever", &room.transform()).AddComponent<Lever>();
    rig.Frame();
    // At this angle the room reads both levers as off, the opposite of what the command is about
    // to set.
    warheads.AWLever->SetAngle(-90.0F);
    warheads.OWLever->SetAngle(-90.0F);

    EXPECT_EQ(Answer("toggle_warhead_lever"), "WARHEAD ON.");
    EXPECT_TRUE(warheads.AWEnabled);
    EXPECT_EQ(warheads.AWLever->rotationX, -90.0F) << "the levers stay where they stand";
    // Long enough for the room's next check, which puts both flags back to what the levers say.
    rig.RunFor(5.1);
    EXPECT_FALSE(warheads.AWEnabled) << "the check reads the levers again";
    EXPECT_FALSE(warheads.OWEnabled);
}

TEST_F(Console_Commands, TpPrefersSquadMemberOneAndGoesNowhereAtTheOrigin)
{
    SceneManager& scenes = rig.headless.scenes();
    struct Member {
        int number;
        Vector3 at;
    };
    // Replaces the squad: the earlier members are switched off so that the next search does not
    // find them, then the new ones are created in the given order.
    const auto squad = [&](std::initializer_list<Member> members) {
        for (NTFAI_improved* old : scenes.FindObjectsOfType<NTFAI_improved>()) {
            old->gameObject().SetActive(false);
        }
        for (const Member& m : members) {
            GameObject& member = scenes.CreateObject("MTF");
            member.transform().SetPosition(m.at);
            member.AddComponent<NTFAI_improved>().number = m.number;
        }
    };
    ScopedLogCapture log;
    EXPECT_EQ(Run("tp"), Words{"$ tp"});
    EXPECT_FALSE(lastRan) << "no squad member";

    squad({{0, {1, 0, 1}}, {1, {2, 0, 2}}, {2, {3, 0, 3}}, {1, {4, 0, 4}}});
    // The body carries no networked player in this rig, so the room switch at the end fails after the move.
    Run("tp");
    EXPECT_EQ(body().transform().position(), Vector3(4, 0, 4)) << "the last member numbered 1";

    // With nobody numbered 1, the first member found is taken, here number 0 at (5, 0, 5).
    squad({{0, {5, 0, 5}}, {2, {6, 0, 6}}});
    Run("tp");
    EXPECT_EQ(body().transform().position(), Vector3(5, 0, 5)) << "else the first one found";

    // A target at the origin is treated as nowhere to go: the command succeeds, and the body keeps
    // the place the previous jump gave it.
    squad({{1, {0, 0, 0}}, {0, {0, 0, 0}}});
    Run("tp");
    EXPECT_TRUE(lastRan) << "at the origin nothing happens";
    EXPECT_EQ(body().transform().position(), Vector3(5, 0, 5));
}

} // namespace
} // namespace facility
