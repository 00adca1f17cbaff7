#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/audio/AudioStream.hpp"
#include "engine/services/audio/PcmClip.hpp"

namespace facility {

// Sound files come from packs and from the player's own music folder, so every decode is bounded.
struct AudioDecodeLimits {
    std::size_t maxInputBytes = std::size_t{256} << 20U;
    std::int64_t maxFrames = std::int64_t{48000} * 60 * 30;
    int maxChannels = 2;
    int minFrequency = 1000;
    int maxFrequency = 192000;
};

// Turns encoded sound (WAV, Ogg Vorbis, MPEG layers I to III) into samples. The format is recognised from
// the bytes, never from a file name.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    [[nodiscard]] virtual const AudioDecodeLimits& limits() const = 0;
    // Checks the bytes and returns a source that opens one reader per play; `name` is only for messages.
    [[nodiscard]] virtual Result<std::shared_ptr<const AudioStreamSource>>
    Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& name) const = 0;

    // The whole sound, at most `limits().maxFrames` frames.
    [[nodiscard]] Result<PcmClip> Decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                         const std::string& name) const;
    [[nodiscard]] Result<PcmClip> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) const;
};

} // namespace facility
