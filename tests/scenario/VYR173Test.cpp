// The VYR-173 entity from its real template, against the real player body: it stands still while the player's
// camera draws it, slides while unseen or in a blink's window, kills within reach when it can see the player,
// plays its stingers when seen close, relocates ahead of a player it fell behind, and rides with its carrier.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "game/entities/VYR173Teleport.hpp"
#include "tests/scenario/EntityWorld.hpp"

namespace facility {
namespace {

using test::EntityWorld;

// Distance on the ground plane. Height is left out because the floor snap may change it without
// the statue having travelled.
float Flat(const Vector3& a, const Vector3& b) { return Distance(Vector3(a.x, 0.0F, a.z), Vector3(b.x, 0.0F, b.z)); }

class Entity_VYR173 : public testing::Test {
protected:
    // The statue at `at`, started; the player survives its reach unless a test wants the kill.
    VYR173AI& Statue(const Vector3& at, bool mortal = false)
    {
        // Set on each call, so a statue placed later in the same test also decides anew whether
        // the player can die.
        world.health->godmode = !mortal;
        GameObject& placed = world.Place("173", at);
        world.headless.Step();
        return *placed.GetComponent<VYR173AI>();
    }
    // The statue stays where it is put while it weighs its stingers.
    VYR173AI& StandingStatue(const Vector3& at)
    {
        VYR173AI& statue = Statue(at);
        // The agent is switched off after the first frame, so the statue has started; from then on
        // a test moves it by setting its position.
        statue.agent->SetEnabled(false);
        return statue;
    }
    // The player turns away until the statue is not drawn, and one frame passes so that it notices.
    void LookAway(const VYR173AI& statue)
    {
        world.Face(180.0F);
        // The wait asks the renderer itself and not the angle, since the statue's behaviour
        // depends on being drawn. ASSERT_TRUE leaves only this helper, so a calling test still
        // runs on after a failure here.
        ASSERT_TRUE(world.headless.RunUntil([&] { return !statue.mesh->isVisible(); }, 200));
        world.headless.Step();
    }
    // No extra frame follows here, unlike in LookAway, so the tests run a short while afterwards
    // before they count sounds.
    void LookBack(const VYR173AI& statue)
    {
        world.Face(0.0F);
        ASSERT_TRUE(world.headless.RunUntil([&] { return statue.mesh->isVisible(); }, 200));
    }
    int Count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    EntityWorld world;
};

TEST_F(Entity_VYR173, ItSlidesOnlyWhileUnseenOrInABlinkWindow)
{
    // Each case pairs a view direction with the two switches, canMove and a blink, and says
    // whether the statue should travel.
    struct Case {
        const char* name;
        float playerYaw; // 0 looks at the statue, 180 away from it
        bool canMove;
        bool blink;
        bool moves;
    };
    const Case cases[] = {
        {"looked at, it stands", 0.0F, true, false, false},
        {"unseen, it slides", 180.0F, true, false, true},
        {"frozen and unseen, it stands", 180.0F, false, false, false},
        {"looked at, a blink lets it slide", 0.0F, true, true, true},
        {"frozen, a blink opens no window", 0.0F, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Face(c.playerYaw);
        VYR173AI& statue = Statue({0.0F, 0.0F, 12.0F});
        statue.canMove = c.canMove;
        // Gives the statue time to settle. An unseen one may already be sliding by now, so the
        // position to measure from is taken only after this.
        world.headless.RunFor(0.6);
        const Vector3 before = statue.transform().position();
        if (c.blink) {
            statue.BlinkMoveVYR173();
            // A frozen statue must not even open the window, which is checked before any frame
            // runs.
            EXPECT_EQ(statue.MOVE, c.canMove);
        }
        // Five frames. At the 25 units a second of a blink window that is about 2.5 units, well
        // over the limit of 1 that separates sliding from standing.
        world.headless.RunFor(0.1);
        const float moved = Flat(before, statue.transform().position());
        EXPECT_EQ(moved > 1.0F, c.moves) << moved;
        // It is put far away first because one more frame runs after Destroy, and it should not be
        // near the player then.
        statue.gameObject().transform().SetPosition({0.0F, 0.0F, 200.0F});
        world.scenes().Destroy(statue.gameObject());
        world.headless.Step();
    }
}

// 25 units a second in a window: 0.15 s of physics steps at 0.5 each, then the first window to end stops it.
TEST_F(Entity_VYR173, TheFirstOfTwoOverlappingBlinkWindowsToEndStopsIt)
{
    VYR173AI& statue = Statue({0.0F, 0.0F, 12.0F});
    world.headless.RunFor(0.6);
    const Vector3 start = statue.transform().position();
    statue.BlinkMoveVYR173();
    world.headless.RunFor(0.1);
    statue.BlinkMoveVYR173();
    // Now 0.18 s have passed since the first blink. Its window ended at 0.15 s, while the second,
    // opened at 0.1 s, would last until 0.25 s, so a false MOVE shows that the earlier end counts.
    world.headless.RunFor(0.08);
    EXPECT_FALSE(statue.MOVE) << "the first window ended";
    EXPECT_FALSE(statue.agent->Destino);
    const float slid = Flat(start, statue.transform().position());
    // The expected slide is 0.15 s at 25 units a second, or 3.75 units. Had the second window kept
    // it going until now, it would be about 4.5 and break the upper limit.
    EXPECT_GT(slid, 3.0F);
    EXPECT_LT(slid, 4.0F);
    EXPECT_NEAR(statue.transform().position().x, 0.0F, 0.05F) << "straight at the player";
    // Runs past the 0.25 s at which the second window ends, so neither that end nor anything left
    // of the window may move it again.
    world.headless.RunFor(0.2);
    EXPECT_NEAR(Flat(start, statue.transform().position()), slid, 1e-3F) << "looked at again, it stands";
}

// These tests have a suite name of their own because GoogleTest does not let TEST and TEST_F share
// one.
TEST(Entity_VYR173Kill, ItSnapsTheNeckWithinReachOnlyWhenItSeesThePlayer)
{
    struct Case {
        const char* name;
        bool wall;
        bool killed;
    };
    const Case cases[] = {
        {"in sight within reach", false, true},
        {"behind a thin wall within reach", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, since a player killed in one case could not serve the next.
        EntityWorld world;
        if (c.wall) {
            // The wall stands at z -1, between the player at the origin and the statue at z -2. It
            // is only 0.1 thick, so the distance stays within reach and sight alone decides.
            world.Floor({0.0F, 1.5F, -1.0F}, {30.0F, 3.0F, 0.1F}, "Wall");
        }
        world.Place("173", {0.0F, 0.0F, -2.0F});
        // Long enough for a second kill to show up in the count of snaps if death did not stop the
        // statue.
        world.headless.RunFor(1.5);
        EXPECT_EQ(world.health->dying(), c.killed);
        EXPECT_EQ(world.health->Bloodloss >= Health::DeathThreshold, c.killed);
        int snaps = 0;
        // Matched by prefix, so it does not matter which of the neck snap sounds was played.
        for (const std::string& name : world.OneShots()) {
            snaps += name.starts_with("NeckSnap") ? 1 : 0;
        }
        EXPECT_EQ(snaps, c.killed ? 1 : 0) << "a player whose blood loss reached 100 is not killed again";
        if (c.killed) {
            EXPECT_EQ(world.health->deathMSG, "game.vyr173.death3");
        }
    }
}

TEST(Entity_VYR173Kill, TheDeathTextFollowsTheRoomThePlayerStandsIn)
{
    struct Case {
        const char* room;
        const char* key;
    };
    const Case cases[] = {
        {"lockroom", "game.vyr173.death1"},       {"room2closets", "game.vyr173.death1"},
        {"room2cafeteria", "game.vyr173.death1"}, {"room2doors", "game.vyr173.death2"},
        {"room2servers", "game.vyr173.death3"},   {"", "game.vyr173.death3"},
    };
    for (const Case& c : cases) {
        // The table checks the choice of text alone; an empty room name and one without a text of
        // its own both give death3.
        EXPECT_EQ(VYR173AI::DeathKey(c.room), c.key) << c.room;
    }
    EntityWorld world;
    // The second half goes through a real kill, to show that the room name is read from the hub at
    // that moment.
    world.hub->roomName = "room2doors";
    world.Place("173", {0.0F, 0.0F, -2.0F});
    world.headless.RunFor(1.0);
    EXPECT_EQ(world.health->deathMSG, "game.vyr173.death2");
}

TEST_F(Entity_VYR173, WithNotargetItNeitherApproachesNorKillsNorPlaysAndItsCountStops)
{
    Health::notarget = true;
    // The player is mortal here, so only notarget can be what keeps them alive.
    VYR173AI& statue = Statue({0.0F, 0.0F, -3.0F}, true);
    // The player looks towards positive z, away from the statue at z -3, which would otherwise be
    // free to approach.
    world.Face(0.0F);
    world.headless.RunFor(1.0);
    EXPECT_NEAR(Flat(statue.transform().position(), {0.0F, 0.0F, -3.0F}), 0.0F, 1e-3F);
    EXPECT_FALSE(world.health->dying());
    // An exact match with the starting value: a running count would have moved by about a second.
    EXPECT_FLOAT_EQ(statue.LastSeen, VYR173AI::StingerWait);
    // Now the statue is in view 3 units away, where a first sighting would normally play the near
    // stinger.
    world.Face(180.0F);
    world.headless.RunFor(0.5);
    EXPECT_TRUE(world.OneShots().empty()) << "no stinger while the player is no target";
    EXPECT_FALSE(world.health->dying());
}

TEST_F(Entity_VYR173, ABoxedEntityFollowsItsCarrierEvenWithNotarget)
{
    Health::notarget = true;
    VYR173AI& statue = Statue({0.0F, 0.0F, -20.0F});
    GameObject& carrier = world.scenes().CreateObject("mtf2");
    carrier.transform().SetPosition({10.0F, 0.0F, 0.0F});
    auto& member = carrier.AddComponent<NTFAI_improved>();
    // The carrier's own script is off, so it moves only when the test moves it.
    member.SetEnabled(false);
    statue.ContBox(member);
    // Boxing places the statue at once, 1 unit above its carrier, with no frame in between.
    EXPECT_EQ(statue.transform().position(), Vector3(10.0F, 1.0F, 0.0F));

    // The carrier is now 1.5 away, inside the 2 units at which the statue stays put.
    carrier.transform().SetPosition({11.5F, 0.0F, 0.0F});
    world.headless.RunFor(0.5);
    EXPECT_NEAR(Flat(statue.transform().position(), {10.0F, 0.0F, 0.0F}), 0.0F, 1e-4F)
        << "within 2 of its carrier it stays (the floor snap may set it down)";

    carrier.transform().SetPosition({20.0F, 0.0F, 0.0F});
    world.headless.RunFor(1.0);
    // It starts 10 units behind at x 10, and one second at 3 units a second brings it to about 13.
    EXPECT_NEAR(statue.transform().position().x, 13.0F, 0.3F) << "3 units a second";

    // From x 13 the gap is now 77 units, over the limit of 50, so a single frame has to close it.
    carrier.transform().SetPosition({90.0F, 0.0F, 0.0F});
    world.headless.Step();
    EXPECT_EQ(statue.transform().position(), Vector3(90.0F, 1.0F, 0.0F)) << "more than 50 behind, it is put back";
}

TEST_F(Entity_VYR173, TheFirstCloseSightingPlaysTheNearStingerAndTheNextNeedsAMinuteMore)
{
    VYR173AI& statue = StandingStatue({0.0F, 0.0F, 3.0F});
    // The count starts at the full wait, which is why the very first sighting may sound. The
    // tolerance covers the frame that Statue has already run.
    EXPECT_NEAR(statue.LastSeen, VYR173AI::StingerWait, 0.05F) << "it starts at 60";
    world.headless.RunFor(0.7);
    EXPECT_EQ(Count(world.OneShots(), "Horror3"), 1) << "at once, and once per sighting";
    // The sighting set the count back to zero, and only the 0.7 s since then can have been added.
    EXPECT_LT(statue.LastSeen, 1.0F);

    // A stinger belongs to a sighting and not to a frame, so the statue has to leave the view and
    // come back before another can play.
    const auto sightAgain = [&] {
        LookAway(statue);
        LookBack(statue);
        world.headless.RunFor(0.1);
    };
    world.Forget();
    sightAgain();
    EXPECT_EQ(Count(world.OneShots(), "Horror3"), 0) << "seen again too soon";
    // The statue stays in view for this whole minute without a sound; the wait is over afterwards,
    // but it still takes a new sighting.
    world.headless.RunFor(60.0);
    sightAgain();
    EXPECT_EQ(Count(world.OneShots(), "Horror3"), 1);
}

TEST_F(Entity_VYR173, APlayerWhoCameCloseSinceTheLastSightingHearsACloseStinger)
{
    // Any of these five may be chosen, so the test adds up all of them. Horror3, the near stinger,
    // is not among them.
    const std::vector<std::string> close{"Horror1", "Horror2", "Horror9", "Horror10", "Horror14"};
    const auto closeStingers = [&] {
        int played = 0;
        for (const std::string& name : world.OneShots()) {
            played += static_cast<int>(std::count(close.begin(), close.end(), name));
        }
        return played;
    };
    VYR173AI& statue = StandingStatue({0.0F, 0.0F, 3.0F});
    world.headless.RunFor(0.6);
    // A sighting stores its distance, here about 3, and the next sighting is judged against it.
    EXPECT_FLOAT_EQ(statue.LastDist, statue.dist);
    EXPECT_EQ(closeStingers(), 0) << "no earlier sighting to have come close from";

    LookAway(statue);
    // Moved while out of view, so the player does not see it come closer and the next sighting is
    // the first at this distance.
    statue.transform().SetPosition({0.0F, 0.0F, 1.8F});
    world.Forget();
    LookBack(statue);
    world.headless.RunFor(0.1);
    EXPECT_EQ(closeStingers(), 1) << "came from beyond 2.7 to within 2.2";

    // The statue has not moved, so this sighting is as close as the one before; the stored
    // distance is no longer beyond 2.7 and nothing counts as having come close.
    LookAway(statue);
    world.Forget();
    LookBack(statue);
    world.headless.RunFor(0.1);
    EXPECT_EQ(closeStingers(), 0) << "the last sighting was already close";
}

TEST_F(Entity_VYR173, TheFloorSnapLeavesThePivotOnTheFloor)
{
    struct Case {
        const char* name;
        float height;
        float expected;
    };
    // The heights bracket both limits: the snap begins somewhere between 0.4 and 0.8 above the
    // floor and ends somewhere between 4 and 6.
    const Case cases[] = {
        {"4 above drops", 4.0F, 0.0F},
        {"0.8 above drops", 0.8F, 0.0F},
        {"0.4 above is near enough", 0.4F, 0.4F},
        {"6 above is out of reach", 6.0F, 6.0F},
    };
    for (const Case& c : cases) {
        VYR173AI& statue = StandingStatue({30.0F, c.height, 30.0F});
        // With movement forbidden as well as the agent off, a change in height can come only from
        // the snap, which works on a frozen statue too.
        statue.canMove = false;
        world.headless.RunFor(0.6);
        EXPECT_NEAR(statue.transform().position().y, c.expected, 1e-3F) << c.name;
        world.scenes().Destroy(statue.gameObject());
        world.headless.Step();
    }
}

TEST_F(Entity_VYR173, ItSlidesAlongAWallAndGoesStraightOnceTheLineIsClear)
{
    world.Face(0.0F);
    // The wall reaches from x -3 to 3 and stands halfway between the player and the statue, so the
    // straight line is blocked at the start.
    world.Floor({0.0F, 1.5F, -5.0F}, {6.0F, 3.0F, 0.2F}, "Wall");
    VYR173AI& statue = Statue({0.5F, 0.0F, -10.0F});
    bool slid = false;
    const bool reached = world.headless.RunUntil(
        [&] {
            // The flag is true only while the way is blocked, so it is sampled in each frame and
            // remembered; at the end it must be false again.
            slid = slid || statue.agent->bloqueado;
            return Flat(statue.transform().position(), world.player->transform().position()) < 2.5F;
        },
        300);
    EXPECT_TRUE(slid) << "the wall blocked the straight way";
    EXPECT_TRUE(reached) << "round the wall to the player";
    EXPECT_FALSE(statue.agent->bloqueado) << "the line to the player cleared";
}

// Relocation: the draw comes first, then only an entity farther than 75 moves, to a point ahead of it that lies
// 25 to 50 from the player, or onto a squad member on a draw of 2 once the squad has come.
TEST_F(Entity_VYR173, ItRelocatesAheadOfAPlayerItFellFarBehind)
{
    // Only z 30 qualifies for a statue at z -80. The point at -30 is within 25 to 50 of the player
    // but on the statue's side, 60 is too far and 20 too near.
    for (const Vector3 at : {Vector3(0.0F, 0.0F, 30.0F), Vector3(0.0F, 0.0F, -30.0F), Vector3(0.0F, 0.0F, 60.0F),
                             Vector3(0.0F, 0.0F, 20.0F)}) {
        GameObject& point = world.scenes().CreateObject("Point");
        point.SetTag("VYR173Teleport");
        point.transform().SetPosition(at);
    }
    GameObject& member = world.scenes().CreateObject("mtf2");
    member.transform().SetPosition({5.0F, 0.0F, 5.0F});
    member.AddComponent<NTFAI_improved>().SetEnabled(false);

    struct Case {
        const char* name;
        Vector3 from;
        bool canMove;
        bool squadCame;
        // The first draw is made in each case, even for a frozen statue. A second one follows only
        // when a point has to be picked, and 0 picks the first that qualifies.
        std::vector<ScriptedDraw> draws;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {"frozen: drawn, not moved", {0.0F, 0.0F, -80.0F}, false, false, {2}, {0.0F, 0.0F, -80.0F}},
        {"70 behind stays", {0.0F, 0.0F, -70.0F}, true, false, {7}, {0.0F, 0.0F, -70.0F}},
        {"80 behind goes to the one point ahead 25 to 50 away",
         {0.0F, 0.0F, -80.0F},
         true,
         false,
         {7, 0},
         {0.0F, 0.0F, 30.0F}},
        {"a 2 before the squad came", {0.0F, 0.0F, -80.0F}, true, false, {2, 0}, {0.0F, 0.0F, 30.0F}},
        {"a 2 once the squad came", {0.0F, 0.0F, -80.0F}, true, true, {2}, {5.0F, 0.0F, 5.0F}},
        {"a 2 once the squad came, even from near", {0.0F, 0.0F, -10.0F}, true, true, {2}, {5.0F, 0.0F, 5.0F}},
    };
    for (const Case& c : cases) {
        VYR173AI& statue = StandingStatue(c.from);
        statue.canMove = c.canMove;
        world.hub->ntf_spawned = c.squadCame;
        ScriptedDrawSource script{};
        for (const ScriptedDraw& draw : c.draws) {
            script.Push(draw);
        }
        {
            // The scripted draws replace the shared source only within this block. The frames run
            // before and after it take their draws elsewhere and cannot use up the script.
            ScopedDrawSource scripted(Random::Shared(), script);
            // Called directly, so no frame passes between the check and the comparison of
            // positions.
            statue.GetComponent<VYR173Teleport>()->Check();
        }
        // An empty script shows that the check made at least the expected number of draws,
        // including those that led to no move.
        EXPECT_EQ(script.Remaining(), 0U) << c.name;
        EXPECT_EQ(statue.transform().position(), c.expected) << c.name;
        world.scenes().Destroy(statue.gameObject());
        world.headless.Step();
    }
}

} // namespace
} // namespace facility
