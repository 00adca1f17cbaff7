#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio/AudioStream.hpp"

// The library's file handle, declared here so that its header stays inside the back-end's sources.
struct sf_private_tag;

namespace facility {

struct SndfileFormatInfo {
    AudioFormat format;
    int container = 0;
    int encoding = 0;
};

// A libsndfile reader over bytes in memory; the bytes are shared with every other reader of the same clip.
class SndfileStream final : public AudioStream {
public:
    // Opens the bytes, letting the library recognise the format from them.
    static Result<std::unique_ptr<SndfileStream>> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    ~SndfileStream() override;
    SndfileStream(const SndfileStream&) = delete;
    SndfileStream& operator=(const SndfileStream&) = delete;

    [[nodiscard]] AudioFormat format() const override { return info.format; }
    [[nodiscard]] const SndfileFormatInfo& formatInfo() const { return info; }
    Result<std::size_t> Read(std::span<std::int16_t> interleaved) override;
    Status Rewind() override;

    // The virtual file the library reads through.
    struct Memory {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::int64_t position = 0;
    };

private:
    SndfileStream() = default;

    std::unique_ptr<Memory> memory;
    sf_private_tag* file = nullptr;
    SndfileFormatInfo info;
};

} // namespace facility
