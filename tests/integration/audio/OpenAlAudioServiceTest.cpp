/*
 * Plays short synthesized tones through a real OpenAL device, or the library's silent one, and
 * checks what the service reports. The fixture opens a fresh service per test and drives it by
 * calling Update from WaitUntil. Much of the checking rests on the pool: a sound that plays takes
 * a device source from it, and freeSources shows whether each one came back.
 */
#include "engine/backends/openal/OpenAlAudioService.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/backends/sndfile/SndfileDecoder.hpp"
#include "engine/backends/sndfile/SndfileEncoder.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/audio/AudioClipLoader.hpp"
#include "engine/services/audio/StandInSound.hpp"

namespace facility {
namespace {

using Clock = std::chrono::steady_clock;

// The device is real, so these tests wait on real time, in short steps and with a deadline.
class Audio_OpenAl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Machines without a sound card still have the library's silent output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        Open({});
    }

    // Drops the old service before creating the next, so two are never open together. GTEST_SKIP
    // returns from this function alone, so a test that calls Open itself must check IsSkipped
    // before touching audio, which is null by then.
    void Open(const OpenAlSettings& settings)
    {
        audio.reset();
        auto created = OpenAlAudioService::Create(settings);
        if (!created) {
            GTEST_SKIP() << "no audio device: " << created.error();
        }
        audio = std::move(*created);
        // Restarted with each service so that the times given to Update begin near zero.
        start = Clock::now();
    }

    // The clip belongs to the current service, so call this after any Open.
    AudioClipId Tone(float seconds)
    {
        StandInRecipe recipe;
        recipe.duration = seconds;
        return audio->CreateClip("tone", SynthesizeStandIn(recipe)).value();
    }

    double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Updates first and tests second, so the condition sees fresh state. Returns false once the
    // time is up, and with zero seconds it does not update at all.
    bool WaitUntil(const std::function<bool()>& done, double seconds)
    {
        const double deadline = Now() + seconds;
        while (Now() < deadline) {
            audio->Update(Now());
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Unlike a plain sleep, this keeps calling Update, which streamed clips need for their
    // refills.
    void WaitFor(double seconds)
    {
        WaitUntil([] { return false; }, seconds);
    }

    std::unique_ptr<OpenAlAudioService> audio;
    Clock::time_point start;
};

TEST_F(Audio_OpenAl, AClipPlaysToItsEndAndGivesItsSourceBack)
{
    const auto source = audio->CreateSource("Door");
    audio->SetClip(source, Tone(0.1F));
    audio->SetPositional(source, true);
    audio->SetPosition(source, {1.0F, 0.0F, 2.0F});
    audio->Play(source);
    EXPECT_TRUE(audio->IsPlaying(source));
    // Creating a source costs nothing from the pool; playing it takes one.
    EXPECT_EQ(audio->freeSources(), audio->poolSize() - 1);
    EXPECT_TRUE(WaitUntil([&] { return !audio->IsPlaying(source); }, 3.0));
    // One more update lets the service take back the device source that has just run out.
    audio->Update(Now());
    EXPECT_EQ(audio->freeSources(), audio->poolSize());
}

TEST_F(Audio_OpenAl, UnPauseNeverStartsAStoppedSource)
{
    const auto source = audio->CreateSource("RadioObj");
    audio->SetClip(source, Tone(1.0F));
    audio->Play(source);
    // Stop must leave nothing for UnPause to resume. The second half shows the contrast: after
    // Pause, the same call does start the sound again.
    audio->Stop(source);
    audio->UnPause(source);
    EXPECT_FALSE(audio->IsPlaying(source));

    audio->Play(source);
    audio->Pause(source);
    EXPECT_TRUE(audio->IsPaused(source));
    EXPECT_FALSE(audio->IsPlaying(source));
    audio->UnPause(source);
    EXPECT_TRUE(audio->IsPlaying(source));
}

TEST_F(Audio_OpenAl, OneShotsShareTheClipAndStopWithTheirSource)
{
    const auto clip = Tone(1.0F);
    const auto source = audio->CreateSource("Player");
    audio->SetClip(source, clip);
    audio->Play(source);
    for (int i = 0; i < 3; ++i) {
        audio->PlayOneShot(source, clip, 0.5F);
    }
    // The clip itself and three one-shots hold 4 device sources between them.
    EXPECT_EQ(audio->freeSources(), audio->poolSize() - 4);
    audio->Pause(source);
    // One-shots alone also count as playing, so false here means that Pause held them too.
    EXPECT_FALSE(audio->IsPlaying(source));
    audio->Stop(source);
    EXPECT_FALSE(audio->IsPaused(source));
    // Stop returns all four at once, with no Update in between.
    EXPECT_EQ(audio->freeSources(), audio->poolSize());
}

TEST_F(Audio_OpenAl, AFullPoolSkipsTheSoundAndSaysSo)
{
    // Replaces the service from SetUp with one whose pool two sounds can fill.
    OpenAlSettings small;
    small.maxSources = 2;
    Open(small);
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(audio->poolSize(), 2);
    const auto clip = Tone(1.0F);
    const auto source = audio->CreateSource("Alarm");
    ScopedLogCapture log;
    // The first two take the whole pool, and the third is dropped with a warning while they play
    // on.
    for (int i = 0; i < 3; ++i) {
        audio->PlayOneShot(source, clip, 1.0F);
    }
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "no free source"));
    EXPECT_TRUE(audio->IsPlaying(source));
    audio->Stop(source);
    EXPECT_EQ(audio->freeSources(), 2);
}

TEST_F(Audio_OpenAl, PauseAllHoldsPlayback)
{
    const auto source = audio->CreateSource("Door");
    audio->SetClip(source, Tone(0.2F));
    audio->Play(source);
    audio->PauseAll();
    // Twice the clip's length: had it gone on playing, it would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    audio->ResumeAll();
    EXPECT_TRUE(audio->IsPlaying(source));
    EXPECT_TRUE(WaitUntil([&] { return !audio->IsPlaying(source); }, 3.0));
}

TEST_F(Audio_OpenAl, LongClipsStreamThroughShortBuffers)
{
    // Buffers of a few milliseconds run dry between refills, so playback also shows the restart.
    OpenAlSettings tight;
    // Three buffers of 256 frames hold 768 frames, about 17 ms at 44100 Hz, while WaitUntil sleeps
    // 5 ms or more per step.
    tight.streaming.buffers = 3;
    tight.streaming.bufferFrames = 256;
    Open(tight);
    if (IsSkipped()) {
        return;
    }
    StandInRecipe recipe;
    recipe.duration = 0.3F;
    recipe.frequency = 44100;
    const auto ogg = EncodeWithSndfile(SynthesizeStandIn(recipe), EncodedAudio::OggVorbis).value();
    const SndfileDecoder decoder;
    // The 0.0F is the length above which a clip is streamed, so even 0.3 seconds qualifies.
    const auto clip = LoadAudioClip(*audio, decoder, ogg, "radio.ogg", {false, 0.0F});
    ASSERT_TRUE(clip) << clip.error();
    ASSERT_TRUE(audio->ClipInfo(*clip)->streamed);

    // Both sources play the same streamed clip, so each needs a read position of its own.
    const auto once = audio->CreateSource("RadioObj");
    const auto looped = audio->CreateSource("Generator");
    audio->SetClip(once, *clip);
    audio->SetClip(looped, *clip);
    audio->SetLoop(looped, true);
    const double started = Now();
    audio->Play(once);
    audio->Play(looped);
    EXPECT_TRUE(WaitUntil([&] { return audio->Time(once) > 0.0F; }, 2.0));
    EXPECT_TRUE(WaitUntil([&] { return !audio->IsPlaying(once); }, 5.0));
    // Slightly under the clip's 0.3 seconds to allow for timing. A stream that lost buffers would
    // finish sooner.
    EXPECT_GE(Now() - started, 0.25);

    // At least 0.25 + 0.2 = 0.45 seconds have passed since the start, so the looped source must
    // have wrapped round its 0.3 seconds.
    WaitFor(0.2);
    EXPECT_TRUE(audio->IsPlaying(looped));
    audio->Stop(looped);
    audio->Update(Now());
    EXPECT_EQ(audio->freeSources(), audio->poolSize());
}

TEST_F(Audio_OpenAl, AStereoClipReachesTheDeviceAsMonoFromAPositionalSource)
{
    StandInRecipe recipe;
    recipe.duration = 1.0F;
    const PcmClip mono = SynthesizeStandIn(recipe);
    PcmClip stereo;
    stereo.channels = 2;
    stereo.frequency = mono.frequency;
    for (const std::int16_t sample : mono.samples) {
        // The right channel is the left inverted at half strength: 1000 pairs with -500. The
        // channels differ, yet adding them does not cancel to silence. Halving also keeps the
        // inverse of -32768 in range, at 16384.
        stereo.samples.insert(stereo.samples.end(), {sample, static_cast<std::int16_t>(-sample / 2)});
    }
    const auto encoded = EncodeWithSndfile(stereo, EncodedAudio::OggVorbis).value();
    const SndfileDecoder decoder;
    struct Case {
        const char* name;
        float streamLongerThan;
    };
    // The clip lasts 1 second: a limit of 10 decodes it whole, a limit of 0 streams it, and both
    // paths must mix down alike.
    const Case cases[] = {{"decoded whole", 10.0F}, {"streamed", 0.0F}};
    for (const Case& c : cases) {
        const auto clip = LoadAudioClip(*audio, decoder, encoded, "pack_alarm.ogg", {false, c.streamLongerThan});
        ASSERT_TRUE(clip) << c.name << ": " << clip.error();
        const auto flat = audio->CreateSource("Speaker");
        const auto placed = audio->CreateSource("Guard");
        audio->SetPositional(placed, true);
        audio->SetPosition(placed, {5.0F, 0.0F, 0.0F});
        for (const auto source : {flat, placed}) {
            audio->SetClip(source, *clip);
            audio->Play(source);
        }
        // The channel count can still be 0 just after Play, so wait until both sources report one.
        ASSERT_TRUE(
            WaitUntil([&] { return audio->DeviceChannels(flat) > 0 && audio->DeviceChannels(placed) > 0; }, 2.0))
            << c.name;
        EXPECT_EQ(audio->DeviceChannels(flat), 2) << c.name;
        // OpenAL places mono sounds in space but not stereo ones, so the positional source needs a
        // mixed-down copy while the flat one keeps both channels.
        EXPECT_EQ(audio->DeviceChannels(placed), 1) << c.name;
        // Cleared per case so that the second starts without sounds left from the first.
        audio->DestroyClip(*clip);
        audio->DestroySource(flat);
        audio->DestroySource(placed);
    }
}

TEST_F(Audio_OpenAl, TheEffectsThatTheDeviceOffersAreProbedAtStartAndNamedInTheLog)
{
    // Has to start before Open, because the effects are probed and logged while the service is
    // created. SetUp's own lines came too early to be caught.
    ScopedLogCapture log;
    Open({});
    if (IsSkipped()) {
        return;
    }
    const std::string expected = std::string("audio: room reverb ") + (audio->HasReverb() ? "available" : "absent") +
                                 ", low-pass filter " + (audio->HasLowPass() ? "available" : "absent");
    EXPECT_TRUE(log.sink().Contains(LogLevel::Info, expected));
    EXPECT_FALSE(log.sink().Contains(LogLevel::Warning, "audio")) << "a missing effect is no error";
    EXPECT_TRUE(audio->HasReverb()) << "the library's own output mixes every effect";
    EXPECT_TRUE(audio->HasLowPass());
}

TEST_F(Audio_OpenAl, DestroyingAPlayingClipStopsItFirst)
{
    const auto clip = Tone(1.0F);
    const auto source = audio->CreateSource("Door");
    audio->SetClip(source, clip);
    audio->Play(source);
    // Gives the clip a second user, so destroying it has to stop the one-shot as well as the
    // source's own playback.
    audio->PlayOneShot(source, clip, 1.0F);
    ScopedLogCapture log;
    audio->DestroyClip(clip);
    EXPECT_FALSE(audio->IsPlaying(source));
    // OpenAL refuses to delete a buffer that a source still uses, so the sources must let go
    // first. An empty log shows that nothing was reported on the way.
    EXPECT_TRUE(log.sink().Lines().empty());
    EXPECT_EQ(audio->freeSources(), audio->poolSize());
}

} // namespace
} // namespace facility
