#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Result.hpp"

namespace facility {

struct AudioFormat {
    int channels = 1;
    int frequency = 44100;
    // As the container states it; a compressed stream may end a little earlier or later.
    std::int64_t frames = 0;
};

// A reader of decoded sound, a few thousand frames at a time. One reader serves one playing voice and may be
// driven from the streaming worker thread.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    [[nodiscard]] virtual AudioFormat format() const = 0;
    // Fills whole frames of interleaved samples; 0 frames means the end, an error means corrupt data.
    virtual Result<std::size_t> Read(std::span<std::int16_t> interleaved) = 0;
    virtual Status Rewind() = 0;
};

// Where a streamed clip comes from: every play opens its own reader, so several sources can play the clip.
class AudioStreamSource {
public:
    virtual ~AudioStreamSource() = default;
    [[nodiscard]] virtual AudioFormat format() const = 0;
    [[nodiscard]] virtual Result<std::unique_ptr<AudioStream>> Open() const = 0;
};

} // namespace facility
