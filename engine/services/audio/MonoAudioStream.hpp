#pragma once

#include <memory>
#include <vector>

#include "engine/services/audio/AudioStream.hpp"

namespace facility {

// Reads another stream and gives the average of its channels, so a stereo stream can be placed in the world.
class MonoAudioStream final : public AudioStream {
public:
    explicit MonoAudioStream(std::unique_ptr<AudioStream> inner);

    [[nodiscard]] AudioFormat format() const override;
    Result<std::size_t> Read(std::span<std::int16_t> interleaved) override;
    Status Rewind() override { return source->Rewind(); }

private:
    std::unique_ptr<AudioStream> source;
    std::vector<std::int16_t> buffer;
};

} // namespace facility
