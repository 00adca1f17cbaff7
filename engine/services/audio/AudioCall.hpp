#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/services/audio/AudioTypes.hpp"

namespace facility {

enum class AudioOp {
    CreateClip,
    DestroyClip,
    CreateSource,
    DestroySource,
    SetClip,
    Play,
    PlayOneShot,
    Stop,
    Pause,
    UnPause,
    SetLoop,
    SetVolume,
    SetPitch,
    SetPositional,
    SetDistances,
    SetListenerVolume,
    PauseAll,
    ResumeAll,
    // Not a call: a voice reached the end of its clip.
    Ended,
};

std::string_view AudioOpName(AudioOp op);

// One line of the null back-end's record: what was asked, of which source, in which frame.
struct AudioCall {
    std::int64_t frame = 0;
    double time = 0.0;
    AudioOp op = AudioOp::Play;
    AudioSourceId id;
    std::string source;
    std::string clip;
    float volume = 1.0F;
    float pitch = 1.0F;
    bool loop = false;
    bool positional = false;
    Vector3 position{0.0F, 0.0F, 0.0F};
    // Channels of the sound that reaches the device: a positional source plays every clip as mono.
    int channels = 1;
};

} // namespace facility
