#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

namespace facility {

// Opaque ids handed out by an audio service. An id is never reused, so one kept after its clip or source was
// destroyed simply names nothing any more.
struct AudioClipId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(AudioClipId, AudioClipId) = default;
};

struct AudioSourceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(AudioSourceId, AudioSourceId) = default;
};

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
