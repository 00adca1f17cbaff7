/*
 * Checks mixes, which lay several recipes over one another into one clip. Each layer holds a
 * recipe and may add a start offset, a repeat count and the spacing between repeats. The tests
 * measure the loudest sample in chosen stretches of the result, so they show where sound and
 * silence fall without fixing exact samples. They also cover loops, whose overrun wraps to the
 * start, and limits on oversized input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/services/audio/StandInSound.hpp"

namespace facility {
namespace {

// Times are in seconds and from is included while to is not. They turn straight into sample
// indexes, which is right only for mono clips. A range past the end is cut, and an empty one gives
// 0. Widening to int first keeps the size of -32768 in range.
int PeakBetween(const PcmClip& clip, float from, float to)
{
    const auto first = static_cast<std::size_t>(from * static_cast<float>(clip.frequency));
    const auto last = std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.frequency)));
    int peak = 0;
    for (std::size_t i = first; i < last; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    }
    return peak;
}

// Equal start and end pitches hold the tone steady; a test that wants a sweep changes endPitch
// afterwards.
StandInRecipe Tone(StandInWave wave, float pitch, float seconds, float volume = 0.5F)
{
    StandInRecipe recipe;
    recipe.wave = wave;
    recipe.startPitch = pitch;
    recipe.endPitch = pitch;
    recipe.duration = seconds;
    recipe.volume = volume;
    return recipe;
}

TEST(Audio_StandInMix, LayersStartAtTheirOffsetsAndFollowTheSeed)
{
    // A door: a sweep, then a thud 0.6 s in.
    StandInRecipe sweep = Tone(StandInWave::Sine, 300.0F, 0.5F);
    sweep.endPitch = 900.0F;
    // The thud starts at 0.6 s and lasts 0.2 s, so the clip is 0.8 s or 17640 frames long.
    StandInMix door{{{sweep}, {Tone(StandInWave::Noise, 0.0F, 0.2F), 0.6F}}};
    const PcmClip first = SynthesizeStandIn(door);
    EXPECT_EQ(first.frequency, 22050);
    EXPECT_EQ(first.channels, 1);
    EXPECT_EQ(first.frames(), std::lround(0.8F * 22050.0F)) << "the clip ends with its last voice";
    EXPECT_GT(PeakBetween(first, 0.1F, 0.4F), 5000);
    EXPECT_EQ(PeakBetween(first, 0.51F, 0.59F), 0) << "silence between the sweep and the thud";
    EXPECT_GT(PeakBetween(first, 0.62F, 0.75F), 5000);

    EXPECT_EQ(SynthesizeStandIn(door).samples, first.samples);
    door.seed = 2;
    EXPECT_NE(SynthesizeStandIn(door).samples, first.samples) << "another seed gives another take of the noise";
}

TEST(Audio_StandInMix, RepeatsAlternateTwoTones)
{
    StandInMix alarm;
    // The first tone starts at 0, 0.5, 1.0 and 1.5 s and the second a quarter second after each,
    // so the last one ends at 2.0 s.
    alarm.layers = {{Tone(StandInWave::Square, 800.0F, 0.25F), 0.0F, 4, 0.5F},
                    {Tone(StandInWave::Square, 600.0F, 0.25F), 0.25F, 4, 0.5F}};
    const PcmClip clip = SynthesizeStandIn(alarm);
    EXPECT_FLOAT_EQ(clip.length(), 2.0F);
    for (int beat = 0; beat < 8; ++beat) {
        SCOPED_TRACE(beat);
        const float at = 0.25F * static_cast<float>(beat);
        // The window stays clear of both ends of the beat, where a tone may be fading.
        EXPECT_GT(PeakBetween(clip, at + 0.05F, at + 0.15F), 10000);
    }
}

TEST(Audio_StandInMix, ALoopJoinsItsEndToItsStart)
{
    // A hum that does not fit its length in whole cycles, and a voice that runs past the end.
    StandInRecipe hum = Tone(StandInWave::Sine, 61.3F, 3.0F, 0.4F);
    hum.attack = 0.0F;
    hum.release = 0.0F;
    StandInRecipe tail = Tone(StandInWave::Sine, 220.0F, 1.0F, 0.3F);
    // The tail runs from 2.5 to 3.5 s in a 3 s loop, so its last half second lands on the start.
    StandInMix loop{{{hum}, {tail, 2.5F}}, 3.0F, true};
    const PcmClip clip = SynthesizeStandIn(loop);
    ASSERT_EQ(clip.frames(), std::lround(3.0F * 22050.0F));
    EXPECT_GT(PeakBetween(clip, 2.95F, 3.0F), 5000) << "no fade before the seam";
    EXPECT_GT(PeakBetween(clip, 0.1F, 0.4F), PeakBetween(clip, 1.0F, 1.5F)) << "the tail wrapped to the start";

    // Across the seam the wave moves no more than between any two neighbouring samples inside the clip.
    int largestStep = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    }
    EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), largestStep);
}

TEST(Audio_StandInMix, MixesFromDataAreBounded)
{
    StandInMix huge;
    // A million repeats of a 30 s noise must be cut to the maximum duration, and the rate of 1 Hz
    // is raised to 8000.
    huge.layers = {{Tone(StandInWave::Noise, 0.0F, 30.0F), 20.0F, 1000000, 1.0F}};
    huge.frequency = 1;
    const PcmClip clip = SynthesizeStandIn(huge);
    EXPECT_EQ(clip.frequency, 8000);
    EXPECT_FLOAT_EQ(clip.length(), MaximumStandInDuration);
    EXPECT_TRUE(SynthesizeStandIn(StandInMix{}).samples.empty());
}

} // namespace
} // namespace facility
