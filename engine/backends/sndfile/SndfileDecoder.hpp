#pragma once

#include "engine/services/audio/AudioDecoder.hpp"

namespace facility {

// Decodes WAV, Ogg Vorbis and MPEG layers I to III, recognised from their bytes; every other format the
// library knows is refused, so untrusted files reach only these three decoders.
class SndfileDecoder final : public AudioDecoder {
public:
    explicit SndfileDecoder(AudioDecodeLimits limits = {}) : bounds(limits) {}

    [[nodiscard]] const AudioDecodeLimits& limits() const override { return bounds; }
    [[nodiscard]] Result<std::shared_ptr<const AudioStreamSource>>
    Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& name) const override;

private:
    AudioDecodeLimits bounds;
};

} // namespace facility
