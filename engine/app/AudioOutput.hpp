#pragma once

#include <memory>
#include <string>

#include "engine/services/audio/AudioDecoder.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

struct AudioOutputSettings {
    // Headless runs and tests hear nothing but still decode and keep time.
    bool headless = false;
    // Empty for the system's default output.
    std::string deviceName;
};

// What the audio module runs on: a service and the decoder of sound files.
struct AudioOutput {
    std::unique_ptr<AudioService> service;
    std::unique_ptr<AudioDecoder> decoder;
};

// OpenAL with the libsndfile decoder; the null service (still decoding) when headless or when no device opens,
// in which case a warning says why: a machine without sound still plays the game.
AudioOutput OpenAudioOutput(const AudioOutputSettings& settings = {});

} // namespace facility
