#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/OpaqueId.hpp"

namespace facility {

// Ids handed out by an audio service.
using AudioClipId = OpaqueId<struct AudioClipTag>;
using AudioSourceId = OpaqueId<struct AudioSourceTag>;

// How a positional source fades between its minimum and maximum distance.
enum class AudioRolloff { Logarithmic, Linear };

struct AudioClipInfo {
    std::string name;
    float length = 0.0F;
    int channels = 1;
    int frequency = 44100;
    std::int64_t frames = 0;
    bool streamed = false;
};

// What a source holds between calls; both back-ends keep one per source.
struct AudioSourceSettings {
    AudioClipId clip;
    bool loop = false;
    float volume = 1.0F;
    float pitch = 1.0F;
    bool positional = false;
    Vector3 position{0.0F, 0.0F, 0.0F};
    float minDistance = 1.0F;
    float maxDistance = 500.0F;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
};

// The lowest pitch a source plays at: playback must move forward so that every clip ends.
inline constexpr float MinimumAudioPitch = 0.01F;

} // namespace facility
