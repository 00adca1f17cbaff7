/*
 * Checks a sound's bytes against the accepted formats and the decoder's limits, then wraps them in
 * a source that opens streams on demand. The size is tested before libsndfile parses anything;
 * format, channel count, sample rate and length are tested on a probe stream over the same bytes.
 * The probe is dropped on return, while the source shares ownership of the bytes and gives each
 * caller a new SndfileStream.
 */
#include "engine/backends/sndfile/SndfileDecoder.hpp"

#include <sndfile.h>

#include "engine/backends/sndfile/SndfileStream.hpp"

namespace facility {

namespace {

bool IsAcceptedFormat(const SndfileFormatInfo& info)
{
    switch (info.container) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_MPEG:
        return true;
    // Ogg is a container for several codecs, so the encoding must be checked too; the containers
    // above are accepted with whatever encoding the library could open.
    case SF_FORMAT_OGG:
        return info.encoding == SF_FORMAT_VORBIS;
    default:
        return false;
    }
}

class SndfileStreamSource final : public AudioStreamSource {
public:
    SndfileStreamSource(std::shared_ptr<const std::vector<std::uint8_t>> data, AudioFormat shape)
        : bytes(std::move(data)), shapeOfSound(shape)
    {}

    [[nodiscard]] AudioFormat format() const override { return shapeOfSound; }

    [[nodiscard]] Result<std::unique_ptr<AudioStream>> Open() const override
    {
        // Each stream has its own read position and shares the bytes, so streams of one sound can
        // play independently.
        auto stream = SndfileStream::Open(bytes);
        if (!stream) {
            return stream.status();
        }
        return std::unique_ptr<AudioStream>(std::move(*stream));
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    AudioFormat shapeOfSound;
};

} // namespace

Result<std::shared_ptr<const AudioStreamSource>>
SndfileDecoder::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& name) const
{
    using Outcome = Result<std::shared_ptr<const AudioStreamSource>>;
    const auto fail = [&](const std::string& why) { return Outcome::Error("cannot decode '" + name + "': " + why); };
    if (!bytes || bytes->empty()) {
        return fail("no data");
    }
    if (bytes->size() > bounds.maxInputBytes) {
        return fail("larger than the allowed size");
    }
    // The pointer is copied here, not moved, because the source built at the end takes it over.
    auto stream = SndfileStream::Open(bytes);
    if (!stream) {
        return fail(stream.error());
    }
    const SndfileFormatInfo& info = (*stream)->formatInfo();
    if (!IsAcceptedFormat(info)) {
        return fail("not WAV, Ogg Vorbis or MPEG audio");
    }
    const AudioFormat format = info.format;
    if (format.channels < 1 || format.channels > bounds.maxChannels) {
        return fail("unsupported channel count " + std::to_string(format.channels));
    }
    if (format.frequency < bounds.minFrequency || format.frequency > bounds.maxFrequency) {
        return fail("unsupported sample rate " + std::to_string(format.frequency));
    }
    if (format.frames < 0 || format.frames > bounds.maxFrames) {
        return fail("longer than the allowed length");
    }
    return Outcome(std::make_shared<const SndfileStreamSource>(std::move(bytes), format));
}

} // namespace facility
