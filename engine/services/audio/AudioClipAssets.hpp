#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioClipLoader.hpp"
#include "engine/services/audio/StandInSound.hpp"

namespace facility {

// Clips as the game owns them: each call returns the AudioClip that the caller keeps (the sound table, a pack
// loader) and hands out by Handle<AudioClip>, or the reason it could not be made.

// A file on disk, named after its last path segment with the extension; the format is read from the bytes.
Result<std::unique_ptr<AudioClip>> LoadClipFromFile(AudioService& service, const AudioDecoder& decoder,
                                                    const std::filesystem::path& path,
                                                    const AudioClipOptions& options = {});
// Encoded bytes already in memory, such as an archive entry.
Result<std::unique_ptr<AudioClip>> LoadClipFromMemory(AudioService& service, const AudioDecoder& decoder,
                                                      std::vector<std::uint8_t> bytes, std::string name,
                                                      const AudioClipOptions& options = {});
// A generated stand-in; mono, so it can play placed in the world.
Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& service, const StandInMix& recipe, std::string name);
Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& service, const StandInRecipe& recipe,
                                                   std::string name);

} // namespace facility
