#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/audio/PcmClip.hpp"

namespace facility {

enum class EncodedAudio { Wav, OggVorbis, Mp3 };

// Encodes samples in memory: how tests, benchmarks and the fuzz corpus get real files of each format.
Result<std::vector<std::uint8_t>> EncodeWithSndfile(const PcmClip& clip, EncodedAudio format);

} // namespace facility
