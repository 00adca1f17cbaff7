/*
 * Drives the null audio service by hand, with no engine or scene. Update is given the current time
 * in seconds, not a step, and playback moves on by the difference from the last one, so a test
 * sets up a source, plays it and then moves the clock to the moment it wants to check. Clips are
 * silent, because only their length and channel count matter. Results are read from the state of a
 * source and from the recorded calls, which include an Ended entry when a sound plays out.
 */
#include "engine/services/audio/NullAudioService.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

// The frame count is made whole before it is multiplied by the channels, so the clip holds full
// frames only. 0.25 s at 1000 Hz gives 250 samples in mono and 500 in stereo.
PcmClip Silence(float seconds, int channels = 1, int frequency = 1000)
{
    PcmClip clip;
    clip.channels = channels;
    clip.frequency = frequency;
    clip.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(frequency)) *
                        static_cast<std::size_t>(channels));
    return clip;
}

class Audio_NullService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This sets the clock to zero before anything plays. It also counts as the first frame,
        // which the test of recorded calls relies on.
        audio.Update(0.0);
        door = audio.CreateClip("door_open", Silence(1.0F)).value();
        click = audio.CreateClip("click", Silence(0.25F)).value();
        source = audio.CreateSource("Door");
        audio.SetClip(source, door);
    }

    NullAudioService audio;
    AudioClipId door;
    AudioClipId click;
    AudioSourceId source;
};

TEST_F(Audio_NullService, ClipsKeepTheirShape)
{
    const auto info = audio.ClipInfo(door);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "door_open");
    EXPECT_FLOAT_EQ(info->length, 1.0F);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frequency, 1000);
    EXPECT_EQ(info->frames, 1000);

    // Six channels are refused, and the failure comes back as an empty result.
    EXPECT_FALSE(audio.CreateClip("surround", Silence(0.1F, 6)));
    audio.DestroyClip(door);
    EXPECT_FALSE(audio.ClipInfo(door));
}

TEST_F(Audio_NullService, PlaybackEndsOnceTheClipHasPlayedThrough)
{
    // The clip lasts 1 s, and pitch divides that: at 2.0 it ends after 0.5 s, at 0.5 after 2 s, so
    // it is still playing at 1.5 s.
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        double after;
        bool playing;
    };
    const Case cases[] = {
        {"halfway", 1.0F, false, 0.5, true},
        {"at the end", 1.0F, false, 1.0, false},
        {"double pitch ends in half the time", 2.0F, false, 0.5, false},
        {"half pitch lasts twice as long", 0.5F, false, 1.5, true},
        {"a loop goes on", 1.0F, true, 5.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullAudioService fresh;
        // The clock starts at 10 so that a service measuring from zero instead of from the moment
        // of Play would fail.
        fresh.Update(10.0);
        const auto clip = fresh.CreateClip("hum", Silence(1.0F)).value();
        const auto hum = fresh.CreateSource("Generator");
        fresh.SetClip(hum, clip);
        fresh.SetPitch(hum, c.pitch);
        fresh.SetLoop(hum, c.loop);
        fresh.Play(hum);
        // Going there in two updates checks that progress adds up, and that a sound which has
        // ended is reported once.
        fresh.Update(10.0 + c.after / 2);
        fresh.Update(10.0 + c.after);
        EXPECT_EQ(fresh.IsPlaying(hum), c.playing);
        EXPECT_EQ(fresh.CallsOf(AudioOp::Ended).size(), c.playing ? 0U : 1U);
    }
}

TEST_F(Audio_NullService, LoopingTimeWrapsAndEndsAfterTheLoopIsCleared)
{
    audio.SetLoop(source, true);
    audio.Play(source);
    // 2.25 s into a 1 s loop is two full rounds and 0.25 s of the third.
    audio.Update(2.25);
    EXPECT_TRUE(audio.IsPlaying(source));
    EXPECT_NEAR(audio.Time(source), 0.25F, 1e-5F);

    audio.SetLoop(source, false);
    // With the loop cleared, the current round still plays out: 0.75 s at this point and its end
    // at 3.0. The time then reads zero, not the clip's length.
    audio.Update(2.75);
    EXPECT_TRUE(audio.IsPlaying(source));
    audio.Update(3.0);
    EXPECT_FALSE(audio.IsPlaying(source));
    EXPECT_EQ(audio.Time(source), 0.0F);
}

TEST_F(Audio_NullService, UnPauseResumesOnlyAPausedSource)
{
    struct Case {
        const char* name;
        // Each function brings a fresh source into one silent state. Only the paused one may be
        // woken by UnPause.
        void (*before)(NullAudioService&, AudioSourceId);
        bool playingAfterUnPause;
    };
    const Case cases[] = {
        {"never played", [](NullAudioService&, AudioSourceId) {}, false},
        {"stopped", [](NullAudioService& a, AudioSourceId s) { a.Play(s), a.Stop(s); }, false},
        {"played to the end", [](NullAudioService& a, AudioSourceId s) { a.Play(s), a.Update(1.5); }, false},
        {"paused", [](NullAudioService& a, AudioSourceId s) { a.Play(s), a.Pause(s); }, true},
        {"paused then stopped", [](NullAudioService& a, AudioSourceId s) { a.Play(s), a.Pause(s), a.Stop(s); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullAudioService fresh;
        fresh.Update(0.0);
        const auto radio = fresh.CreateSource("RadioObj");
        fresh.SetClip(radio, fresh.CreateClip("song", Silence(1.0F)).value());
        c.before(fresh, radio);
        // All the states look alike here, so IsPlaying alone cannot tell a paused source from a
        // stopped one.
        EXPECT_FALSE(fresh.IsPlaying(radio));
        fresh.UnPause(radio);
        EXPECT_EQ(fresh.IsPlaying(radio), c.playingAfterUnPause);
    }
}

TEST_F(Audio_NullService, PausedTimeStandsStill)
{
    audio.Play(source);
    audio.Update(0.25);
    audio.Pause(source);
    EXPECT_TRUE(audio.IsPaused(source));
    // The clock moves on by 4.75 s while the position stays at 0.25. After UnPause at 5.0 there
    // are 0.75 s left, so the clip plays at 5.5 and has ended at 5.75.
    audio.Update(5.0);
    EXPECT_FLOAT_EQ(audio.Time(source), 0.25F);
    audio.UnPause(source);
    audio.Update(5.5);
    EXPECT_TRUE(audio.IsPlaying(source));
    audio.Update(5.75);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(Audio_NullService, PauseAllHoldsEverySource)
{
    audio.Play(source);
    audio.PauseAll();
    // The 3 s hold is longer than the clip. After ResumeAll only the half second from 3.0 to 3.5
    // counts.
    audio.Update(3.0);
    audio.ResumeAll();
    EXPECT_TRUE(audio.IsPlaying(source));
    audio.Update(3.5);
    EXPECT_NEAR(audio.Time(source), 0.5F, 1e-5F);
}

TEST_F(Audio_NullService, OneShotsPlayOverTheClipWithoutReplacingIt)
{
    audio.SetVolume(source, 0.5F);
    // The recorded volume is the source's 0.5 times the shot's 0.5, which is 0.25.
    audio.PlayOneShot(source, click, 0.5F);
    EXPECT_TRUE(audio.IsPlaying(source));
    EXPECT_EQ(audio.SourceSettings(source)->clip, door);
    // The time belongs to the source's clip, which has not started, even though the one-shot makes
    // the source count as playing.
    EXPECT_EQ(audio.Time(source), 0.0F);
    const auto shot = audio.CallsOf(AudioOp::PlayOneShot).at(0);
    EXPECT_EQ(shot.clip, "click");
    EXPECT_FLOAT_EQ(shot.volume, 0.25F);

    // Play starts the clip and leaves the one-shot playing; the one-shot never loops.
    audio.SetLoop(source, true);
    audio.Play(source);
    // 0.3 s is past the 0.25 s click but inside the 1 s clip, so only the click may have ended.
    audio.Update(0.3);
    const auto ended = audio.CallsOf(AudioOp::Ended);
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0].clip, "click");
    EXPECT_TRUE(audio.IsPlaying(source));
}

TEST_F(Audio_NullService, StopAndPauseReachOneShots)
{
    audio.PlayOneShot(source, click, 1.0F);
    audio.Pause(source);
    EXPECT_FALSE(audio.IsPlaying(source));
    audio.UnPause(source);
    EXPECT_TRUE(audio.IsPlaying(source));
    audio.Stop(source);
    EXPECT_FALSE(audio.IsPlaying(source));
    // Stop drops the one-shot for good, so nothing is left for UnPause to resume.
    audio.UnPause(source);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(Audio_NullService, ANewClipCutsThePreviousOne)
{
    audio.Play(source);
    audio.Update(0.5);
    audio.SetClip(source, click);
    EXPECT_FALSE(audio.IsPlaying(source));
    audio.Play(source);
    // The click starts at 0.5 and is over at 0.75. It is the first Ended entry, so the cut door
    // sound was not reported as having played out.
    audio.Update(0.8);
    EXPECT_FALSE(audio.IsPlaying(source));
    EXPECT_EQ(audio.CallsOf(AudioOp::Ended).at(0).clip, "click");
}

TEST_F(Audio_NullService, DestroyingAClipSilencesItsVoices)
{
    audio.Play(source);
    // The clip now sounds twice, as the source's own clip and as a one-shot, and destroying it
    // must silence both.
    audio.PlayOneShot(source, door, 1.0F);
    audio.DestroyClip(door);
    EXPECT_FALSE(audio.IsPlaying(source));
    // The source was set to a clip that no longer exists, so playing it again starts nothing.
    audio.Play(source);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(Audio_NullService, RecordsWhoPlayedWhatHowAndWhen)
{
    // This is the second update after the one in SetUp, hence frame 2 in the record.
    audio.Update(2.0);
    audio.SetVolume(source, 0.7F);
    audio.SetPitch(source, 1.25F);
    audio.SetPositional(source, true);
    audio.SetPosition(source, {1.0F, 2.0F, 3.0F});
    // Play comes last because the record holds the settings as they are at the moment of the call.
    audio.Play(source);

    const auto plays = audio.CallsOf(AudioOp::Play);
    ASSERT_EQ(plays.size(), 1U);
    const AudioCall& play = plays[0];
    EXPECT_EQ(play.frame, 2);
    EXPECT_DOUBLE_EQ(play.time, 2.0);
    EXPECT_EQ(play.id, source);
    EXPECT_EQ(play.source, "Door");
    EXPECT_EQ(play.clip, "door_open");
    EXPECT_FLOAT_EQ(play.volume, 0.7F);
    EXPECT_FLOAT_EQ(play.pitch, 1.25F);
    EXPECT_FALSE(play.loop);
    EXPECT_TRUE(play.positional);
    EXPECT_EQ(play.position, Vector3(1.0F, 2.0F, 3.0F));
}

TEST_F(Audio_NullService, ValuesAreBroughtIntoRange)
{
    // Volumes are held between 0 and 1, and a pitch below the minimum is raised to it, so playback
    // does not run backwards.
    audio.SetVolume(source, 3.0F);
    audio.SetPitch(source, -1.0F);
    audio.SetListenerVolume(-0.5F);
    EXPECT_FLOAT_EQ(audio.SourceSettings(source)->volume, 1.0F);
    EXPECT_FLOAT_EQ(audio.SourceSettings(source)->pitch, MinimumAudioPitch);
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0.0F);
}

TEST_F(Audio_NullService, CallsOnForgottenIdsDoNothing)
{
    audio.DestroySource(source);
    // Emptying the log first means the final check sees only the calls made on dead ids.
    audio.ClearCalls();
    audio.Play(source);
    // A default id was never handed out by the service and is ignored just like a destroyed one.
    audio.PlayOneShot(AudioSourceId{}, click, 1.0F);
    audio.SetVolume(source, 0.1F);
    EXPECT_FALSE(audio.IsPlaying(source));
    EXPECT_FALSE(audio.SourceSettings(source));
    EXPECT_TRUE(audio.calls().empty());
}

} // namespace
} // namespace facility
