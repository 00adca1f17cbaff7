/*
 * Checks the sounds made from a single recipe and the helpers that work on their samples. The same
 * recipe must give the same samples each time, with its seed choosing the noise, and its length
 * and rate are held within limits. The last tests use small clips written by hand to check the WAV
 * bytes and the mix down to mono.
 */
#include "engine/services/audio/StandInSound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/services/audio/WavWriter.hpp"

namespace facility {
namespace {

// Samples are widened to int before abs, because the size of -32768 does not fit in 16 bits.
int Peak(const PcmClip& clip)
{
    int peak = 0;
    for (const auto sample : clip.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

TEST(Audio_StandIn, RecipesGiveTheSameSamplesEveryTime)
{
    struct Case {
        const char* name;
        StandInRecipe recipe;
    };
    const Case cases[] = {
        {"tone", {StandInWave::Sine, 440.0F, 440.0F, 0.2F}},
        {"square hum", {StandInWave::Square, 50.0F, 50.0F, 0.5F, 0.3F}},
        {"sweep", {StandInWave::Sine, 200.0F, 2000.0F, 0.3F}},
        {"noise burst", {StandInWave::Noise, 0.0F, 0.0F, 0.1F, 1.0F, 0.0F, 0.02F, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PcmClip first = SynthesizeStandIn(c.recipe);
        EXPECT_EQ(first.samples, SynthesizeStandIn(c.recipe).samples);
        EXPECT_EQ(first.channels, 1);
        // The rate is left at its default of 22050 Hz, so the 0.2 s tone has 4410 frames.
        EXPECT_EQ(first.frames(), std::lround(c.recipe.duration * 22050.0F));
        EXPECT_GT(Peak(first), 1000);
        // The volume sets the ceiling, with one step allowed for rounding: 0.3 gives 9830 + 1.
        EXPECT_LE(Peak(first), static_cast<int>(c.recipe.volume * 32767.0F) + 1);
    }
}

TEST(Audio_StandIn, NoiseFollowsItsSeedAndTheEnvelopeStartsSilent)
{
    StandInRecipe burst{StandInWave::Noise};
    burst.attack = 0.01F;
    const PcmClip a = SynthesizeStandIn(burst);
    burst.seed = 2;
    const PcmClip b = SynthesizeStandIn(burst);
    EXPECT_NE(a.samples, b.samples);
    // The envelope starts and ends at zero, so both outer samples are silent whatever the seed.
    EXPECT_EQ(a.samples.front(), 0);
    EXPECT_EQ(a.samples.back(), 0);
}

TEST(Audio_StandIn, RecipesFromDataAreBounded)
{
    StandInRecipe huge;
    huge.duration = 1e9F;
    huge.frequency = 10'000'000;
    const PcmClip clip = SynthesizeStandIn(huge);
    // The rate is cut to 48000 and the billion seconds to the maximum duration, so recipe data
    // cannot ask for a huge buffer.
    EXPECT_EQ(clip.frequency, 48000);
    EXPECT_FLOAT_EQ(clip.length(), MaximumStandInDuration);
}

TEST(Audio_StandIn, WavHeaderDescribesTheSamples)
{
    PcmClip clip;
    clip.channels = 2;
    clip.frequency = 8000;
    clip.samples = {1, -1, 300, -300};
    const auto wav = EncodeWav(clip);
    // The header takes 44 bytes and the four 16-bit samples take 8.
    ASSERT_EQ(wav.size(), 44U + 8U);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 2);                     // channels
    // Numbers are stored low byte first: 64 + 31 * 256 is 8000.
    EXPECT_EQ(wav[24] | (wav[25] << 8), 8000); // sample rate
    EXPECT_EQ(wav[40], 8);                     // data bytes
    // The third sample starts 4 bytes into the data, at 48, and reads 44 + 1 * 256.
    EXPECT_EQ(wav[48] | (wav[49] << 8), 300);
}

TEST(Audio_Pcm, DownmixAveragesTheChannels)
{
    PcmClip stereo;
    stereo.channels = 2;
    // The pairs average to 200, -32768 and 0. The middle pair adds up to -65536, so the sum needs
    // more than 16 bits.
    stereo.samples = {100, 300, -32768, -32768, 32767, -32767};
    const PcmClip mono = DownmixToMono(stereo);
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{200, -32768, 0}));
}

} // namespace
} // namespace facility
