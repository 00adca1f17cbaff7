#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// Decoded sound: 16-bit samples, channels interleaved.
struct PcmClip {
    int channels = 1;
    int frequency = 44100;
    std::vector<std::int16_t> samples;

    [[nodiscard]] std::int64_t frames() const
    {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    [[nodiscard]] float length() const
    {
        return frequency > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency) : 0.0F;
    }
};

// The average of the channels of each frame. Only mono sound can be placed in the world: a positional source
// plays stereo clips through this, and clips only ever played in the world can be converted once, when loaded.
PcmClip DownmixToMono(const PcmClip& clip);
void DownmixToMono(const std::int16_t* interleaved, std::int64_t frames, int channels, std::int16_t* out);

// Mono or stereo, a positive frequency, whole frames: what every back-end can play.
Status CheckPlayable(const PcmClip& clip);

} // namespace facility
