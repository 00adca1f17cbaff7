/*
 * Checks how the music controller moves from one track to another. A request through WhatPlay
 * starts a two-second fade, and only at its end is the name looked up and a clip started, so the
 * tests request, let time run and then read the source's clip, its volume and the list of plays.
 * The last test covers the override by VYR178Start and VYR178Stop, which holds requests back until
 * it ends.
 */
#include "game/machinery/Ambience.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio/AudioSource.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// The music controller with its looping source and a music list of three tracks, over a sound table whose
// `Music` clips are named after the list's file names.
struct Music : test::PanelRig {
    Ambience* music = nullptr;
    AudioSource* source = nullptr;

    Music()
    {
        sounds().Music = Clips({"The Dread", "HeavyContainment", "178"});
        sounds().RoomAmbience = Clips({"895", "Hiss"});
        GameObject& object = scenes.CreateObject("Music");
        source = &object.AddComponent<AudioSource>();
        // Keeps the source from starting by itself, so the recorded plays come from the
        // controller.
        source->playOnAwake = false;
        music = &object.AddComponent<Ambience>();
        // Pairs a track name with a clip name. "895" is left out on purpose: its clip is in the
        // room ambience table.
        music->ambience = {{"zone1", "The Dread"}, {"zone2", "HeavyContainment"}, {"178", "178"}};
        engine.Step();
    }

    // A request and the whole fade after it.
    void Settle(const std::string& track)
    {
        // 2.1 s is just over the two-second fade, so the outcome of the request is settled on
        // return.
        music->WhatPlay(track);
        engine.RunFor(2.1);
    }
    // Gives an empty string while no clip has been set.
    [[nodiscard]] std::string Playing() const { return source->clip ? source->clip->name() : ""; }
};

TEST(Music_Requests, ATrackFadesOutOverTwoSecondsBeforeTheRequestedOneStarts)
{
    Music rig;
    rig.Settle("zone1");
    rig.music->WhatPlay("zone2");
    rig.engine.RunFor(1.0);
    // Halfway through the two seconds the volume is 1 - 1.0 / 2 = 0.5; the tolerance absorbs the
    // length of a frame.
    EXPECT_NEAR(rig.source->volume, 0.5F, 0.02F);
    EXPECT_EQ(rig.Playing(), "The Dread");
    rig.engine.RunFor(1.1);
    EXPECT_EQ(rig.Playing(), "HeavyContainment");
    EXPECT_EQ(rig.source->volume, 1.0F);
    EXPECT_TRUE(rig.source->loop);
    EXPECT_EQ(rig.Plays(), (std::vector<std::string>{"The Dread", "HeavyContainment"}));
}

TEST(Music_Requests, TheTrackAlreadyAskedForIsNotStartedAgain)
{
    Music rig;
    rig.Settle("zone1");
    rig.Settle("zone1");
    EXPECT_FALSE(rig.music->ttt);
    EXPECT_EQ(rig.Plays(), std::vector<std::string>{"The Dread"});
}

TEST(Music_Requests, ASecondRequestWithinTheFadeStartsItAgainAndEndsOnTheSecondTrack)
{
    Music rig;
    rig.music->WhatPlay("zone1");
    rig.engine.RunFor(1.0);
    rig.music->WhatPlay("zone2");
    rig.engine.Step();
    EXPECT_GT(rig.source->volume, 0.95F) << "the volume jumps back to full";
    // One frame and 1.8 s stay below two seconds from the second request, though 2.8 s have passed
    // since the first. The 0.3 s below crosses the limit, and zone1 must never have played.
    rig.engine.RunFor(1.8);
    EXPECT_TRUE(rig.Plays().empty()) << "2 s from the second request have not passed";
    rig.engine.RunFor(0.3);
    EXPECT_EQ(rig.Plays(), std::vector<std::string>{"HeavyContainment"});
}

TEST(Music_Requests, ATrackOutsideTheListLeavesTheClipPlayingAtFullVolume)
{
    Music rig;
    rig.Settle("zone1");
    // The fade still runs for an unknown name, so the volume has to be brought back to 1 although
    // the clip does not change. The name is stored in play all the same.
    rig.Settle("no such track");
    EXPECT_EQ(rig.Playing(), "The Dread");
    EXPECT_EQ(rig.source->volume, 1.0F);
    EXPECT_EQ(rig.music->play, "no such track");
    EXPECT_EQ(rig.Plays(), std::vector<std::string>{"The Dread"});
}

TEST(Music_Requests, TheRoomAmbienceTrackPlaysTheRoomLoopNotMusic)
{
    Music rig;
    rig.Settle("895");
    EXPECT_EQ(rig.Playing(), "895");
}

TEST(Music_Spectacles, TheOverrideReturnsToTheLastTrackAskedForMeanwhileOrToTheLastRepeatedRequest)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> during;
        std::string returnsTo;
    };
    // In the second case zone2 is asked for twice and then zone1 once, so The Dread is playing
    // when the override begins. With no request during it, the return goes to zone2, the last one
    // repeated, and so to HeavyContainment.
    const Case cases[] = {
        {"a room entered meanwhile", {"zone1"}, {"zone2"}, "HeavyContainment"},
        {"nothing asked for meanwhile: the repeated request, not the track playing",
         {"zone2", "zone2", "zone1"},
         {},
         "HeavyContainment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The repeated request is remembered by the controller, so each case starts with a new
        // one.
        Music rig;
        for (const std::string& track : c.before) {
            rig.Settle(track);
        }
        rig.music->VYR178Start();
        rig.engine.RunFor(2.1);
        EXPECT_EQ(rig.Playing(), "178");
        for (const std::string& track : c.during) {
            rig.Settle(track);
        }
        EXPECT_EQ(rig.Playing(), "178") << "requests only wait for the spectacles to come off";
        rig.music->VYR178Stop();
        rig.engine.RunFor(2.1);
        EXPECT_EQ(rig.Playing(), c.returnsTo);
        EXPECT_FALSE(rig.music->vyr178);
    }
}

} // namespace
} // namespace facility
