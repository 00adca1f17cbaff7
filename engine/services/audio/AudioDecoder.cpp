/*
 * Decodes a whole sound by opening it as a stream and appending blocks until a read returns zero
 * frames. The length limit is applied to the frames really read, so it does not depend on the
 * length that the format reports.
 */
#include "engine/services/audio/AudioDecoder.hpp"

namespace facility {

namespace {
constexpr std::size_t ReadBlockFrames = 4096;
}

Result<PcmClip> AudioDecoder::Decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                     const std::string& name) const
{
    auto source = Open(std::move(bytes), name);
    if (!source) {
        return source.status();
    }
    auto stream = (*source)->Open();
    if (!stream) {
        return stream.status();
    }
    const AudioFormat format = (*stream)->format();
    PcmClip clip;
    clip.channels = format.channels;
    clip.frequency = format.frequency;
    std::vector<std::int16_t> block(ReadBlockFrames * static_cast<std::size_t>(format.channels));
    while (true) {
        auto frames = (*stream)->Read(block);
        if (!frames) {
            return Result<PcmClip>::Error("cannot decode '" + name + "': " + frames.error());
        }
        if (*frames == 0) {
            break;
        }
        // Tested before the block is appended, so the clip never grows past the limit.
        if (clip.frames() + static_cast<std::int64_t>(*frames) > limits().maxFrames) {
            return Result<PcmClip>::Error("cannot decode '" + name + "': longer than the allowed length");
        }
        const auto samples = *frames * static_cast<std::size_t>(format.channels);
        // A read may fill only part of the block: 1000 stereo frames append 2000 samples and leave
        // the rest of the buffer out.
        clip.samples.insert(clip.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    return clip;
}

// Copies the bytes, since Open takes shared ownership of them.
Result<PcmClip> AudioDecoder::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) const
{
    return Decode(std::make_shared<const std::vector<std::uint8_t>>(bytes), name);
}

} // namespace facility
