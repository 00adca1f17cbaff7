/*
 * Checks the breach ambience and the one-time announcement by scripting the shared random stream
 * and comparing the clips that get played. The answers are used up in order, so a list of draws
 * also fixes how many draws a tick makes and in what sequence. Tick() runs a single ambience tick
 * by hand, while the tests of the schedule and of the announcement let the engine run so that the
 * component's own timers call the code. The rig's room, zone and opening flag on the hub steer
 * which lists a tick may use.
 */
#include "game/machinery/StartBreachSounds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/player/Blink.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// The breach ambience with a sound table whose lists each hold one clip named after the list, and the player's
// blink meter (switched off, so the flicker it is given stays as set).
struct Breach : test::PanelRig {
    StartBreachSounds* ambience = nullptr;
    Blink* blink = nullptr;

    Breach()
    {
        sounds().AmbientLCZSFX = Clips({"light"});
        sounds().AmbientHCZSFX = Clips({"heavy"});
        sounds().AmbientEZSFX = Clips({"entrance"});
        sounds().AmbientGeneralSFX = Clips({"general"});
        sounds().AmbientPreBreachSFX = Clips({"pre-breach"});
        sounds().VYR079Broadcast = Clips({"broadcast"});
        // Two clips, so that the announcement test can tell which entry is taken: it expects the
        // second one, scripted6.
        sounds().PAScripted = Clips({"scripted1", "scripted6"});
        sounds().emilyScream = Clip("Scream");
        blink = &body->AddComponent<Blink>();
        blink->SetEnabled(false);
        ambience = &scenes.CreateObject("StartBreachSounds").AddComponent<StartBreachSounds>();
        engine.Step();
    }

    // One tick of the ambience with these answers to its draws.
    std::vector<std::string> Tick(std::initializer_list<ScriptedDraw> draws)
    {
        // The script is declared before the guard that refers to it, so it is destroyed after the
        // guard. Calls recorded by earlier steps are cleared before the tick, which leaves only
        // this tick's clips in the result.
        ScriptedDrawSource script(draws);
        ScopedDrawSource scoped(Random::Shared(), script);
        audio.ClearCalls();
        ambience->PlayAmbient();
        EXPECT_EQ(script.Remaining(), 0U) << "every scripted draw was made";
        return OneShots();
    }
};

TEST(Breach_Ambience, AOneShotComesFromTheOpeningListTheGeneralListOneTimeInFourOrThePlayersZone)
{
    struct Case {
        const char* name;
        bool intro;
        int zone;
        std::initializer_list<ScriptedDraw> draws;
        std::string clip;
    };
    // The draws of a tick run in this order: play a one-shot or not, general list or zone list,
    // clip index, broadcast or not. For heavy containment {1, 2, 0, 0} means play, not the general
    // list (only 1 picks it), clip 0, no broadcast. The opening sequence has its own list, so the
    // second draw is left out and three answers are enough.
    const Case cases[] = {
        {"during the opening sequence", true, 0, {1, 0, 0}, "pre-breach"},
        {"the general list's draw", false, 0, {1, 1, 0, 0}, "general"},
        {"light containment", false, 0, {1, 0, 0, 0}, "light"},
        {"heavy containment", false, 1, {1, 2, 0, 0}, "heavy"},
        {"the entrance zone", false, 2, {1, 3, 0, 0}, "entrance"},
        {"no zone yet", false, 3, {1, 0, 0, 0}, "general"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breach rig;
        rig.hub->intro = c.intro;
        rig.hub->PlayerZone = c.zone;
        EXPECT_EQ(rig.Tick(c.draws), std::vector<std::string>{c.clip});
    }
}

TEST(Breach_Ambience, MostTicksPlayNothingAndAnEmptyListPlaysNothing)
{
    Breach rig;
    // The first 0 means no one-shot and the second 0 no broadcast, so a silent tick still makes
    // two draws.
    EXPECT_TRUE(rig.Tick({0, 0}).empty());
    rig.hub->PlayerZone = 0;
    rig.ambience->zone1.clear();
    EXPECT_TRUE(rig.Tick({1, 0, 0}).empty()) << "no clip index is drawn from an empty list";
}

TEST(Breach_Ambience, TheBroadcastFlickersTheLightsOutsideTheOpeningSequenceAndTheEndAreas)
{
    struct Case {
        const char* name;
        bool intro;
        std::string room;
        std::initializer_list<ScriptedDraw> draws;
        std::vector<std::string> clips;
    };
    // A 10 hits the broadcast chance. In room2 that costs two more draws, the clip index 0 and the
    // flicker length 1.5, which ends up in LightBlink. Where the broadcast is barred the 10 is
    // still drawn but nothing follows it, and the quiet areas end the tick before any draw, hence
    // their empty lists.
    const Case cases[] = {
        {"in a room of the facility", false, "room2", {0, 10, 0, 1.5F}, {"broadcast"}},
        {"during the opening sequence", true, "room2", {0, 10}, {}},
        {"at the Gate A entrance", false, "gateAentrance", {0, 10}, {}},
        {"on the Gate A surface the one-shots still play", false, "gateA", {1, 0, 0, 10}, {"light"}},
        {"the pocket dimension is quiet", false, "room2pd", {}, {}},
        {"the Gate B area is quiet", false, "exit1", {}, {}},
        {"a surface named in lower case is quiet too", false, "gatea", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breach rig;
        rig.hub->intro = c.intro;
        rig.hub->PlayerZone = 0;
        rig.hub->roomName = c.room;
        EXPECT_EQ(rig.Tick(c.draws), c.clips);
        EXPECT_EQ(rig.blink->LightBlink, c.clips == std::vector<std::string>{"broadcast"} ? 1.5F : 0.0F);
    }
}

TEST(Breach_Ambience, TicksEveryFifthOfASecondOnceSwitchedOn)
{
    Breach rig;
    ScriptedDrawSource script{0, 0, 0, 0, 0, 0};
    ScopedDrawSource scoped(Random::Shared(), script);
    // Ticks fall at about 0.2, 0.4 and 0.6 s, and each uses two zeros: no one-shot, no broadcast.
    rig.engine.RunFor(0.65);
    EXPECT_EQ(script.Remaining(), 0U) << "three ticks of two draws each";
}

TEST(Breach_Announcement, TheScriptedAnnouncementComesOnceAndTheScreamFollowsUnlessThePlayerIsAway)
{
    struct Case {
        const char* name;
        std::string room;
        bool withClip;
        std::vector<std::string> clips;
        // Whether the announcement is still owed afterwards. It stays owed when the player was
        // away or the clip does not exist, although in the latter case the scream plays all the
        // same.
        bool stillDue;
    };
    const Case cases[] = {
        {"in the facility", "room2", true, {"scripted6", "Scream"}, false},
        {"on the Gate A surface", "gateA", true, {}, true},
        {"in the pocket dimension", "room2pd", true, {}, true},
        {"a content pack without the announcement", "room2", false, {"Scream"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breach rig;
        // The repeating tick draws from the same stream and would take the two answers meant for
        // the announcement's delays.
        rig.ambience->CancelInvoke();
        rig.hub->roomName = c.room;
        if (!c.withClip) {
            rig.ambience->Anounc = nullptr;
        }
        ScriptedDrawSource script{30.0F, 10.0F};
        ScopedDrawSource scoped(Random::Shared(), script);
        rig.ambience->PlayScripted();
        // The delays are 30 s up to the announcement and 10 s more up to the scream: nothing may
        // have played at 29.9 s, and both are due by 40.1 s.
        rig.engine.RunFor(29.9);
        EXPECT_TRUE(rig.OneShots().empty());
        rig.engine.RunFor(10.2);
        EXPECT_EQ(rig.OneShots(), c.clips);
        EXPECT_EQ(rig.ambience->first, c.stillDue);
        if (!c.stillDue) {
            EXPECT_NO_THROW(rig.ambience->PlayScripted()) << "once made, the announcement draws no new time";
        }
    }
}

} // namespace
} // namespace facility
