#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/audio/PcmClip.hpp"

namespace facility {

// A 16-bit PCM WAV file in memory, so that generated sounds load like any other clip.
std::vector<std::uint8_t> EncodeWav(const PcmClip& clip);

} // namespace facility
