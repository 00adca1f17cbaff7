/*
 * Serves a generated mix through the streaming interface. The constructor works out the format
 * from the recipe; Open gets the samples from Samples and wraps them in a new reader with its own
 * position. Voices therefore share the memory but play independently.
 */
#include "game/content/GeneratedSound.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace facility {

namespace {

// Reads shared samples from the start; a loop rewinds.
class SampleReader final : public AudioStream {
public:
    explicit SampleReader(std::shared_ptr<const PcmClip> clip) : pcm(std::move(clip)) {}

    [[nodiscard]] AudioFormat format() const override
    {
        return {pcm->channels, pcm->frequency, static_cast<std::int64_t>(pcm->frames())};
    }
    Result<std::size_t> Read(std::span<std::int16_t> interleaved) override
    {
        const auto channels = static_cast<std::size_t>(std::max(1, pcm->channels));
        // position counts single samples, not frames, and never passes the end, so the subtraction
        // can't wrap below zero.
        const std::size_t left = pcm->samples.size() - position;
        // Rounds the room down to whole frames: 5 samples in stereo give 5 / 2 * 2 = 4, which is 2
        // frames. At the end of the clip the result is 0.
        const std::size_t count = std::min(left, interleaved.size() / channels * channels);
        std::copy_n(pcm->samples.begin() + static_cast<std::ptrdiff_t>(position), count, interleaved.begin());
        position += count;
        return count / channels;
    }
    Status Rewind() override
    {
        position = 0;
        return Status::Ok();
    }

private:
    std::shared_ptr<const PcmClip> pcm;
    std::size_t position = 0;
};

// The length SynthesizeStandIn gives a mix with a set duration.
AudioFormat FormatOf(const StandInMix& mix)
{
    // These limits have to agree with the generator's, or the announced length differs from the
    // samples. A duration of 2 seconds, if within the maximum, at 22050 gives 44100 frames.
    const int frequency = std::clamp(mix.frequency, 8000, 48000);
    const float duration = std::clamp(mix.duration, 0.0F, MaximumStandInDuration);
    return {1, frequency, std::lround(duration * static_cast<float>(frequency))};
}

} // namespace

// mix is declared before shape, so it is already filled when FormatOf reads it.
GeneratedSound::GeneratedSound(StandInMix recipe) : mix(std::move(recipe)), shape(FormatOf(mix)) {}

std::shared_ptr<const PcmClip> GeneratedSound::Samples() const
{
    // The lock covers both the test and the making, so two first calls at once can't generate
    // twice: the second waits and gets the same samples.
    const std::scoped_lock lock(generating);
    if (!samples) {
        samples = std::make_shared<const PcmClip>(SynthesizeStandIn(mix));
    }
    return samples;
}

Result<std::unique_ptr<AudioStream>> GeneratedSound::Open() const
{
    return std::unique_ptr<AudioStream>(std::make_unique<SampleReader>(Samples()));
}

} // namespace facility
