// The Gate B surface of the real "exit1" room template, against the real player body: the arrival at the top of
// the elevator, the approach volumes, the finale's two countdowns, the VYR-173 trap and the helicopters.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/events/Apache.hpp"
#include "game/events/EXIT1.hpp"
#include "game/events/EXIT1ElevatorTrigger.hpp"
#include "game/events/EXIT1Trigger.hpp"
#include "game/events/GateBAreaContent.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/RotateObject.hpp"
#include "tests/scenario/EntityWorld.hpp"

namespace facility {
namespace {

// The room stands at the origin in these tests, so this height within the room is also the world
// height of the ground.
constexpr float Surface = GateBAreaContent::SurfaceHeight;

// The player's standing height over a floor.
Vector3 Standing(float x, float z) { return {x, Surface + 0.95F, z}; }

// The "exit1" room placed below a map root at the origin of the entity world, with the end screen of a game scene
// (its light sound source and the achievements service) and an immortal player in the room below the surface; with
// `warheads`, the warhead room beside it with its alpha lever put.
struct GateBArea {
    // Without a value there is no warhead room at all, which is a different case from a lever that
    // is down.
    explicit GateBArea(std::optional<bool> warheads = std::nullopt)
    {
        SceneManager& scenes = world.scenes();
        mapRoot = &scenes.CreateObject("Map");
        // Switched off at once, so the map holds just the rooms that the test places.
        scenes.CreateObject("Generator", &mapRoot->transform()).AddComponent<MapGenerator>().SetEnabled(false);
        GameObject& screenObject = scenes.CreateObject("EndScreen");
        screen = &screenObject.AddComponent<EndScreen>();
        // The screen is built from a bare object, so its sound source has to be wired by hand; the
        // ending clips are played through it.
        screen->endSound = &screenObject.AddComponent<AudioSource>();
        achievements = &scenes.CreateObject("Achievements").AddComponent<Achievements>();
        world.health->godmode = true;
        room = &Place("exit1", Vector3(0.0F));
        if (warheads.has_value()) {
            GameObject& nuke = Place("room2nuke", {41.0F, 0.0F, 0.0F});
            // One step lets the new room's scripts run before its lever is moved.
            world.headless.Step();
            nuke.GetComponentInChildren<room2nuclear>(true)->ChangeState(*warheads, false);
        }
        // The room culling's first pass switches off every room but the player's own; a player who reaches the
        // surface finds the gate's room on, as the elevator leaves it.
        world.headless.RunFor(NetworkedPlayer::RoomSetUpDelay + 0.1);
        room->SetActive(true);
        finale = Find("EXIT1").GetComponent<EXIT1>();
    }

    // Hangs the room below the map root, where the arrival's teardown looks for the rooms to
    // remove. Creatures such as the "173" statue are placed through the world instead and stay
    // outside the map.
    GameObject& Place(const std::string& name, const Vector3& at)
    {
        GameObject& placed = world.Place(name, at);
        placed.transform().SetParent(&mapRoot->transform());
        return placed;
    }

    // The path starts below the gate area, so callers write "OuterGate/Door" without the room or
    // the area in front.
    [[nodiscard]] GameObject& Find(const std::string& below) const
    {
        Transform* found = room->transform().Find(std::string(GateBAreaContent::Area) + "/" + below);
        EXPECT_NE(found, nullptr) << below;
        return found->gameObject();
    }

    // Puts the player there and lets the fixed steps deliver the contacts.
    void Put(const Vector3& at)
    {
        world.player->transform().SetPosition(at);
        RunFor(0.1);
    }
    // Has to come before StartTheFinale: the arrival settles the warhead state and whether the
    // VYR-173 figure waits, and the finale then runs on both.
    void Arrive() { Put(Standing(0.0F, -1.5F)); }
    // Through the sky volume into the start volume, which starts the finale; the time it started.
    double StartTheFinale()
    {
        Put(Standing(0.0F, 5.5F));
        // Set directly and not through Put, whose extra 0.1 s would blur the start time. RunUntil
        // stops at the step in which the finale switches on, and that time is returned.
        world.player->transform().SetPosition(Standing(0.0F, 7.5F));
        EXPECT_TRUE(world.headless.RunUntil([&] { return finale->enabled(); }, 10)) << "the start volume";
        return Now();
    }
    // Steps until the end screen shows; the seconds since `from`, or a day when it never does.
    double SecondsUntilTheScreen(double from)
    {
        // The clock is read after the wait has ended. A day is far from any expected time, so a
        // screen that never shows fails the caller's comparison instead of passing by chance.
        return world.headless.RunUntil([&] { return screen->isShowing(); }, 10000) ? Now() - from : 86400.0;
    }
    void RunFor(double seconds) { world.headless.RunFor(seconds); }
    [[nodiscard]] double Now() { return world.headless.engine().time().time(); }

    // The endings' voice clips the end screen played: "EndingB3" for ending 2, "EndingB2" for 3, "EndingB1" for 4.
    [[nodiscard]] std::vector<std::string> EndingClips() const
    {
        // Clips are kept in the order played and with repeats, so a second ending would show as a
        // second entry.
        std::vector<std::string> clips;
        for (const std::string& clip : world.OneShots()) {
            if (clip.starts_with("Ending")) {
                clips.push_back(clip);
            }
        }
        return clips;
    }

    // Declared first and so destroyed last: the pointers below own nothing and point into this
    // world's scenes.
    test::EntityWorld world;
    GameObject* mapRoot = nullptr;
    GameObject* room = nullptr;
    EndScreen* screen = nullptr;
    Achievements* achievements = nullptr;
    // Its enabled flag coming on marks the start of the finale.
    EXIT1* finale = nullptr;
};

TEST(Event_GateB, TheArrivalDecidesWhetherTheVYR173FigureWaitsAtTheGate)
{
    // None means that no statue exists in the world; Boxed means that one exists and is captured.
    enum class Statue { None, Free, Boxed };
    struct Case {
        const char* name;
        Statue statue;
        std::vector<ScriptedDraw> draws;
        bool waits;
    };
    // The draws on both sides of the limit are listed: 6 still hides the figure and 7 is the first
    // shown to keep it. A missing statue must behave like a free one.
    const Case cases[] = {
        {"boxed, no roll and never there", Statue::Boxed, {}, false},
        {"free, a draw of 0 hides it", Statue::Free, {0}, false},
        {"free, a draw of 6 hides it", Statue::Free, {6}, false},
        {"free, a draw of 7 keeps it", Statue::Free, {7}, true},
        {"free, a draw of 9 keeps it", Statue::Free, {9}, true},
        {"none at all rolls as free: 6 hides it", Statue::None, {6}, false},
        {"none at all rolls as free: 8 keeps it", Statue::None, {8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateBArea gate;
        if (c.statue != Statue::None) {
            VYR173AI& statue = *gate.world.Place("173", {0.0F, 0.0F, -6.0F}).GetComponent<VYR173AI>();
            gate.world.headless.Step();
            // Held still, so that nothing but its captured flag bears on the arrival.
            statue.canMove = false;
            statue.captured = c.statue == Statue::Boxed;
        }
        ScriptedDrawSource script{};
        for (const ScriptedDraw& draw : c.draws) {
            script.Push(draw);
        }
        {
            // The scripted draws replace the shared random source for the arrival step alone, so
            // building the room and placing the statue can't use them up.
            ScopedDrawSource scripted(Random::Shared(), script);
            gate.world.player->transform().SetPosition(Standing(0.0F, -1.5F));
            gate.world.headless.Step();
        }
        // A leftover draw would mean that the roll was skipped.
        EXPECT_EQ(script.Remaining(), 0U) << "the roll draws once, and only for a free statue";
        EXPECT_EQ(gate.finale->VYR173Contained, c.statue == Statue::Boxed);
        EXPECT_EQ(gate.finale->vyr173Ending->activeSelf(), c.waits);
        EXPECT_EQ(gate.room->GetComponentInChildren<EXIT1ElevatorTrigger>(true), nullptr)
            << "the volume removes itself";
    }
}

TEST(Event_GateB, TheArrivalTakesTheWarheadStateOnceAndTearsTheFacilityDownToTheGate)
{
    struct Case {
        const char* name;
        std::optional<bool> warheads;
        bool armed;
    };
    const Case cases[] = {
        {"the lever armed", true, true},
        {"the lever down", false, false},
        {"no warhead room keeps the finale armed", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateBArea gate(c.warheads);
        // A handle and not a reference, because the arrival destroys this room; the handle then
        // gives null.
        const Handle<GameObject> elsewhere = &gate.Place("room2", {0.0F, 0.0F, 41.0F});
        gate.Arrive();
        // The state is copied into the finale on arrival. It has to be, since the warhead room it
        // came from is gone right after.
        EXPECT_EQ(gate.finale->AWEnabled, c.armed);
        EXPECT_EQ(gate.world.scenes().FindObjectOfType<room2nuclear>(true), nullptr) << "the warhead room is gone";
        EXPECT_EQ(elsewhere.Get(), nullptr) << "and so is every other room";
        EXPECT_NE(gate.room->transform().Find("GateB/Apache2"), nullptr) << "the gate area stays whole";
        EXPECT_TRUE(gate.world.player->activeInHierarchy());
        const std::vector<std::string> plays = gate.world.Plays();
        EXPECT_NE(std::find(plays.begin(), plays.end(), "GateB1"), plays.end()) << "the arrival music";
    }
}

TEST(Event_GateB, ArmedWarheadsEndTheRunOnEndingThreeNinetyAndAHalfSecondsAfterTheStart)
{
    GateBArea gate(true);
    gate.Arrive();
    const double started = gate.StartTheFinale();
    // The finale has only just been switched on; this step lets it shut the door.
    gate.world.headless.Step();
    EXPECT_FALSE(gate.Find("HouseDoor/Door").GetComponent<DoorScript>()->opened) << "the door behind is shut";
    // The player wanders about the yard meanwhile; nothing but the trap or a death changes the ending.
    gate.Put(Standing(-6.0F, 20.0F));
    // The screen is due at 90.5 s and the detonation 4 s earlier, at 86.5 s. The moves above took
    // about 0.1 s, so this stops near 87.1 s, between the two.
    gate.RunFor(87.0);
    EXPECT_TRUE(gate.Find("Overlay").activeSelf()) << "the flash comes with the detonation, 4 s before the screen";
    // Counted from the start of the finale and not from here, so the 87 s already run are part of
    // the 90.5.
    EXPECT_NEAR(gate.SecondsUntilTheScreen(started), 90.5, 0.1);
    EXPECT_FALSE(gate.Find("Overlay").activeSelf());
    // Leaves the end screen time to play its voice clip before the clips are listed.
    gate.RunFor(2.1);
    EXPECT_EQ(gate.EndingClips(), std::vector<std::string>{"EndingB2"});
}

TEST(Event_GateB, UnarmedWarheadsFailAndTheSquadWalksInForEndingTwo)
{
    GateBArea gate(false);
    gate.Arrive();
    const double started = gate.StartTheFinale();
    DoorScript& outerGate = *gate.Find("OuterGate/Door").GetComponent<DoorScript>();
    // Waits for the failure itself, so the time checked next is that of the step in which the flag
    // came on.
    ASSERT_TRUE(gate.world.headless.RunUntil([&] { return gate.finale->failed; }, 5000));
    EXPECT_NEAR(gate.Now() - started, 71.5, 0.1) << "the countdown fails";
    const std::vector<std::string> plays = gate.world.Plays();
    EXPECT_NE(std::find(plays.begin(), plays.end(), "AlphaWarheadsFail"), plays.end());
    EXPECT_FALSE(outerGate.opened);

    const Transform& mtf1 = gate.Find("MTF1").transform();
    const Transform& point1 = gate.Find("MTFpoint1").transform();
    // The figure counts as arrived within 1 unit of its point, not exactly on it.
    ASSERT_TRUE(
        gate.world.headless.RunUntil([&] { return Distance(mtf1.position(), point1.position()) <= 1.0F; }, 2000));
    // The gate answers to the figure's arrival, so it gets one more step to open.
    gate.world.headless.Step();
    EXPECT_TRUE(outerGate.opened) << "the first figure opens the gate as it stands";
    ASSERT_TRUE(gate.world.headless.RunUntil([&] { return gate.finale->played; }, 2000)) << "both stand: the shot";
    // Timed from the shot, not from the start, because the walk of the two figures lies between.
    EXPECT_NEAR(gate.SecondsUntilTheScreen(gate.Now()), 4.0, 0.1);
    gate.RunFor(2.1);
    EXPECT_EQ(gate.EndingClips(), std::vector<std::string>{"EndingB3"});
}

// The trap comes 4 s after the touch, before or after the finale's start; a timer's ending after it changes
// nothing on the screen and grants nothing again.
TEST(Event_GateB, TouchingTheWaitingFigureEndsTheRunOnEndingFourAndTheFirstEndingStays)
{
    struct Case {
        const char* name;
        bool startedFirst;
    };
    const Case cases[] = {{"before the start", false}, {"after the start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateBArea gate(true);
        // A draw of 9 keeps the figure at the gate, as the arrival cases above show; without it
        // there would be nothing to touch.
        ScriptedDrawSource stays{9};
        {
            ScopedDrawSource scripted(Random::Shared(), stays);
            gate.world.player->transform().SetPosition(Standing(0.0F, -1.5F));
            gate.world.headless.Step();
        }
        ASSERT_TRUE(gate.finale->vyr173Ending->activeSelf());
        if (c.startedFirst) {
            gate.StartTheFinale();
            // Chosen so that the trap wins: the touch at about 84 s brings the screen at about 88
            // s, before the armed timer's 90.5 s.
            gate.RunFor(84.0);
        }
        gate.world.player->transform().SetPosition(Standing(5.0F, 14.0F));
        EXPECT_NEAR(gate.SecondsUntilTheScreen(gate.Now()), 4.0, 0.1) << "4 s after the touch";
        // In the case started first this runs on to about 98 s, past the timer's 90.5 s, so a
        // second ending would have had time to play or to grant again.
        gate.RunFor(10.0);
        EXPECT_EQ(gate.EndingClips(), std::vector<std::string>{"EndingB1"});
        const std::vector<std::string>& granted = gate.achievements->achievementsAcquired;
        EXPECT_EQ(std::count(granted.begin(), granted.end(), "055"), 1) << "granted once";
    }
}

TEST(Event_GateB, TheGuardFiresWhileThePlayerStandsInHisVolumeAndResumesOnlyThroughAPendingShot)
{
    GateBArea gate;
    gate.Arrive();
    EXIT1Trigger& volume = *gate.Find("GuardVolume").GetComponent<EXIT1Trigger>();
    // Counts the shots since the last Forget, which empties the record of played sounds.
    const auto shots = [&] {
        const std::vector<std::string> played = gate.world.OneShots();
        return std::count(played.begin(), played.end(), "Gunshot");
    };
    // Moves the player for one step only. Put would take 0.1 s, about the time between two shots,
    // and the next shot could fall due while the player is outside.
    const auto stepOnce = [&](const Vector3& at) {
        gate.world.player->transform().SetPosition(at);
        gate.world.headless.Step();
    };
    const Vector3 inside = Standing(0.0F, 34.0F);
    const Vector3 outside = Standing(0.0F, 20.0F);

    gate.Put(inside);
    // With the 0.1 s inside Put this makes one second in the volume, so about ten shots; the
    // margin of 1.5 accepts 9 to 11.
    gate.RunFor(0.9);
    EXPECT_NEAR(static_cast<double>(shots()), 10.0, 1.5) << "about ten a second";
    EXPECT_TRUE(gate.Find("SirenSpeaker").GetComponent<AudioSource>()->isPlaying());

    // Out and back in within two frames of a shot, while the next shot of the series is still to come.
    const auto justFired = [&] {
        // Returns right after a new shot, when the next one is as far off as it can be, which
        // leaves room for the steps out and back in.
        const auto before = shots();
        return gate.world.headless.RunUntil([&] { return shots() > before; }, 10);
    };
    ASSERT_TRUE(justFired());
    stepOnce(outside);
    stepOnce(inside);
    gate.world.Forget();
    gate.RunFor(1.0);
    EXPECT_NEAR(static_cast<double>(shots()), 10.0, 1.5) << "back at once: the fire goes on";

    ASSERT_TRUE(justFired());
    // Out again just after a shot, but this time the player stays out, so the pending shot falls
    // due with nobody in the volume and the series ends.
    stepOnce(outside);
    gate.world.Forget();
    gate.RunFor(1.0);
    EXPECT_EQ(shots(), 0) << "gone: no more shots";
    gate.Put(inside);
    gate.RunFor(1.0);
    // Coming back sets the flag again, but the flag alone fires nothing: it only keeps a running
    // series going, and that series ended while the player was away.
    EXPECT_TRUE(volume.shoot) << "back later: the guard aims again";
    EXPECT_EQ(shots(), 0) << "but no shot of the series was pending";
}

TEST(Event_GateB, TheHelicoptersCrashSpinningAndTurnBackTowardThePlayer)
{
    GateBArea gate;
    gate.Arrive();
    gate.StartTheFinale();
    // This one hangs below a pivot that turns it in circles, so the pivot's rotation must stop
    // when the helicopter starts to fly by itself.
    Apache& circling = *gate.Find("HeliPivot").GetComponentInChildren<Apache>(true);
    EXPECT_TRUE(circling.enabled()) << "the start sends the circling one off its pivot";
    EXPECT_FALSE(gate.Find("HeliPivot").GetComponent<RotateObject>()->enabled());
    Apache& crashing = *gate.Find("Apache2").GetComponent<Apache>();
    gate.RunFor(25.6);
    EXPECT_FLOAT_EQ(crashing.speed, Apache::CrashSpeed);
    EXPECT_TRUE(crashing.rotate->enabled()) << "it spins as it falls";
    EXPECT_EQ(crashing.Way.Get(), &gate.Find("CrashPoint").transform());
    // WayGG goes false when the helicopter has reached the point it was sent to, here the crash
    // point.
    ASSERT_TRUE(gate.world.headless.RunUntil([&] { return !crashing.WayGG; }, 1000)) << "it comes down";
    EXPECT_FALSE(crashing.rotate->enabled()) << "and stops spinning there";
    // Brings the total to 34.0 s after the start plus the time the fall took above, so the turn
    // back at the end is already under way.
    gate.RunFor(34.0 - 25.6);
    EXPECT_TRUE(gate.Find("Apache2/Smoke").activeInHierarchy()) << "the wreck smokes";
    // The circling helicopter and the third one must end in the same state, though they started
    // differently.
    for (Apache* leaving : {&circling, gate.Find("Apache3").GetComponent<Apache>()}) {
        EXPECT_FLOAT_EQ(leaving->speed, Apache::ReturnSpeed);
        EXPECT_TRUE(leaving->lookAtPlayer);
        EXPECT_FALSE(leaving->PlayerDetected) << "it no longer turns";
    }
    // The target moves from the attack to the way back, so the old waypoint must have been
    // replaced.
    EXPECT_EQ(circling.Way.Get(), &gate.Find("ReturnPoint1").transform());
}

} // namespace
} // namespace facility
