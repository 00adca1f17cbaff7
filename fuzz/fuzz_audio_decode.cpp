// Sound files from packs and the player's music folder, decoded from memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backends/sndfile/SndfileDecoder.hpp"

// libsndfile 1.2.0 loses the Vorbis header state when an Ogg stream ends inside its headers.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    facility::AudioDecodeLimits limits;
    limits.maxInputBytes = std::size_t{1} << 20U;
    limits.maxFrames = 48000 * 10;
    const facility::SndfileDecoder decoder(limits);
    const auto clip = decoder.Decode(std::vector<std::uint8_t>(data, data + size), "fuzz");
    if (clip && clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0) {
        __builtin_trap();
    }
    return 0;
}
