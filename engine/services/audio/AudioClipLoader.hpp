#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/audio/AudioDecoder.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"

namespace facility {

struct AudioClipOptions {
    // Made mono at load time, so the clip can be placed in the world.
    bool positional = false;
    // Longer clips are decoded while they play instead of all at once.
    float streamLongerThan = 10.0F;
};

// Decodes encoded bytes into a clip of `service`. The clip keeps `name`.
Result<AudioClipId> LoadAudioClip(AudioService& service, const AudioDecoder& decoder, std::vector<std::uint8_t> bytes,
                                  std::string name, const AudioClipOptions& options = {});
// A file on disk, named after its last path segment with the extension.
Result<AudioClipId> LoadAudioClipFile(AudioService& service, const AudioDecoder& decoder,
                                      const std::filesystem::path& path, const AudioClipOptions& options = {});
// A generated stand-in, written as WAV and loaded like any other clip.
Result<AudioClipId> LoadStandInClip(AudioService& service, const AudioDecoder& decoder, const StandInRecipe& recipe,
                                    std::string name, const AudioClipOptions& options = {});

} // namespace facility
