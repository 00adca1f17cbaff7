/*
 * Checks that decoded sound has a playable shape and averages interleaved channels into mono, for
 * raw buffers or whole clips.
 */
#include "engine/services/audio/PcmClip.hpp"

namespace facility {

void DownmixToMono(const std::int16_t* interleaved, std::int64_t frames, int channels, std::int16_t* out)
{
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        // Wider than a sample, so that 30000 + 20000 does not overflow before it is halved to
        // 25000.
        std::int32_t sum = 0;
        for (int channel = 0; channel < channels; ++channel) {
            sum += interleaved[frame * channels + channel];
        }
        out[frame] = static_cast<std::int16_t>(sum / channels);
    }
}

Status CheckPlayable(const PcmClip& clip)
{
    if (clip.channels < 1 || clip.channels > 2) {
        return Status::Error("only mono and stereo sound can be played");
    }
    if (clip.frequency <= 0) {
        return Status::Error("the sample rate must be positive");
    }
    // The channel check above must come first, as it keeps this divisor from being zero.
    if (clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) {
        return Status::Error("the samples do not fill whole frames");
    }
    return Status::Ok();
}

PcmClip DownmixToMono(const PcmClip& clip)
{
    // Sound that is already mono is returned as an unchanged copy.
    if (clip.channels <= 1) {
        return clip;
    }
    PcmClip mono;
    mono.channels = 1;
    mono.frequency = clip.frequency;
    mono.samples.resize(static_cast<std::size_t>(clip.frames()));
    DownmixToMono(clip.samples.data(), clip.frames(), clip.channels, mono.samples.data());
    return mono;
}

} // namespace facility
