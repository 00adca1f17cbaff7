/*
 * Checks the synthesizer that turns a short recipe (family, seconds, pitch, loop, seed) into
 * samples. MixOf prepares a recipe for a sample rate, and the result is either synthesized
 * directly or wrapped in a GeneratedSound that opens independent readers. Since there are no
 * reference recordings, the tests measure the samples themselves: their peak for loudness and
 * their sign changes for pitch.
 */
#include "game/content/StandInClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"
#include "game/content/GeneratedSound.hpp"
#include "game/content/StandInSounds.hpp"

namespace facility {
namespace {

constexpr int Rate = 22050;

// The fixed default seed makes clips of equal arguments identical, so a test has to change the
// seed itself to see its effect.
StandInClip Clip(StandInFamily family, float seconds, float pitch, bool loop = false, std::uint32_t seed = 7)
{
    return {"Stand-in", family, seconds, pitch, loop, seed};
}

// The end is cut to the number of samples, so a caller may pass a stretch that runs past the clip.
// An empty stretch gives 0.
int Peak(const PcmClip& pcm, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, pcm.samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    }
    return peak;
}

// Sign changes per second over a stretch: a measure of the pitch of a square tone.
double Crossings(const PcmClip& pcm, float from, float to)
{
    const auto first = static_cast<std::size_t>(from * Rate);
    const auto last = static_cast<std::size_t>(to * Rate);
    int changes = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive. A tone crosses twice in each period, so 180 Hz gives about 360
        // changes per second.
        changes += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0) ? 1 : 0;
    }
    return changes / static_cast<double>(to - from);
}

TEST(Content_StandInClips, EveryFamilyLastsItsSecondsIsAudibleAndTheSameEveryTime)
{
    const StandInClip clips[] = {
        Clip(StandInFamily::Door, 1.0F, 180.0F),     Clip(StandInFamily::Step, 0.2F, 400.0F),
        Clip(StandInFamily::Click, 0.2F, 900.0F),    Clip(StandInFamily::Impact, 0.5F, 90.0F),
        Clip(StandInFamily::Hum, 4.0F, 60.0F, true), Clip(StandInFamily::Noise, 4.0F, 300.0F, true),
        Clip(StandInFamily::Noise, 0.8F, 300.0F),    Clip(StandInFamily::Voice, 2.5F, 120.0F),
        Clip(StandInFamily::Music, 20.0F, 110.0F),   Clip(StandInFamily::Alarm, 4.0F, 600.0F, true),
        Clip(StandInFamily::Sting, 1.5F, 200.0F),
    };
    for (const StandInClip& clip : clips) {
        const GeneratedSound sound(MixOf(clip, Rate));
        const PcmClip& pcm = *sound.Samples();
        const std::string family(StandInFamilyName(clip.family));
        EXPECT_EQ(sound.format().frames, static_cast<std::int64_t>(pcm.frames())) << family;
        EXPECT_NEAR(pcm.length(), clip.seconds, 0.001F) << family;
        EXPECT_GT(Peak(pcm, 0, pcm.samples.size()), 3000) << family;
        // A second synthesis from the same recipe must match sample for sample, not just in length
        // or loudness.
        EXPECT_EQ(SynthesizeStandIn(MixOf(clip, Rate)).samples, pcm.samples) << family << " is deterministic";
        StandInClip other = clip;
        other.seed += 1;
        // Only voice and music are required to change with the seed; for the other families
        // nothing is asserted, so they may sound alike under different seeds.
        if (clip.family == StandInFamily::Voice || clip.family == StandInFamily::Music) {
            EXPECT_NE(SynthesizeStandIn(MixOf(other, Rate)).samples, pcm.samples) << family << " varies per clip";
        }
    }
}

TEST(Content_StandInClips, TheAlarmAlternatesTwoTonesAFifthApart)
{
    const PcmClip alarm = SynthesizeStandIn(MixOf(Clip(StandInFamily::Alarm, 4.0F, 600.0F, true), Rate));
    // The two windows keep 0.02 s away from the quarter-second marks, so a change of tone there
    // does not blur the count. A fifth is a frequency ratio of 3 to 2, hence the 1.5. The window
    // at 3.52 s lies 3.5 s after the first one, a whole number of half-second pairs, so it must
    // hold the low tone again.
    const double low = Crossings(alarm, 0.02F, 0.23F);
    const double high = Crossings(alarm, 0.27F, 0.48F);
    EXPECT_NEAR(high / low, 1.5, 0.05);
    EXPECT_NEAR(Crossings(alarm, 3.52F, 3.73F), low, low * 0.05) << "and keeps turns to the end of the loop";
}

TEST(Content_StandInClips, ADoorEndsInALowThudAfterItsSweep)
{
    const PcmClip door = SynthesizeStandIn(MixOf(Clip(StandInFamily::Door, 1.0F, 180.0F), Rate));
    // 250 changes per second correspond to 125 Hz, well below the 360 changes of a steady 180 Hz
    // tone, which leaves the sweep room to move within the window.
    EXPECT_GT(Crossings(door, 0.1F, 0.4F), 250.0) << "the sweep starts near the door's pitch";
    EXPECT_GT(Peak(door, static_cast<std::size_t>(0.9 * Rate), door.samples.size()), 8000) << "the thud";
}

TEST(Content_StandInClips, AClipKnowsItsLengthAtOnceAndIsMadeOnItsFirstPlay)
{
    NullAudioService audio;
    const auto clip = MakeStandInClip(audio, Clip(StandInFamily::Music, 30.0F, 110.0F), Rate);
    ASSERT_TRUE(clip);
    // Nothing has been played up to here, so the name and length have to be known from the recipe
    // alone.
    EXPECT_EQ((*clip)->name(), "Stand-in");
    EXPECT_NEAR((*clip)->length(), 30.0F, 0.001F);
    EXPECT_TRUE((*clip)->info().streamed);
}

TEST(Content_StandInClips, EveryReaderPlaysTheWholeSoundAndRewinds)
{
    const GeneratedSound sound(MixOf(Clip(StandInFamily::Voice, 2.0F, 120.0F), Rate));
    auto first = sound.Open();
    auto second = sound.Open();
    ASSERT_TRUE(first && second);
    std::vector<std::int16_t> chunk(4096);
    std::vector<std::int16_t> heard;
    // Two seconds are 44100 frames, so the reader fills the chunk ten times, then returns the
    // remaining 3140, and finally 0 for the end.
    for (;;) {
        const auto frames = (*first)->Read(chunk);
        ASSERT_TRUE(frames);
        if (*frames == 0) {
            break;
        }
        // Only the part just read is appended; after a short read the rest of the chunk still
        // holds older samples. Frames can be used as a sample count because the sound has one
        // channel.
        heard.insert(heard.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*frames));
    }
    EXPECT_EQ(heard, sound.Samples()->samples);
    ASSERT_TRUE((*first)->Rewind());
    // The first reader stood at the end, so a full chunk equal to the beginning of what was heard
    // shows that rewinding really goes back to the first sample.
    ASSERT_EQ(*(*first)->Read(chunk), chunk.size());
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), heard.begin()));
    EXPECT_EQ(*(*second)->Read(chunk), chunk.size()) << "each reader has its own place";
}

} // namespace
} // namespace facility
