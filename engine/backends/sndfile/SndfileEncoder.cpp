/*
 * Encodes a clip into memory by giving libsndfile a set of callbacks that act on a growable byte
 * buffer instead of a disk file. The clip is checked first, then the library writes all its frames
 * through the callbacks, and the finished buffer is moved out to the caller. The buffer and its
 * position live in one Sink, which each callback receives as its user pointer.
 */
#include "engine/backends/sndfile/SndfileEncoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace facility {

namespace {

struct Sink {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;
};

Sink& SinkOf(void* user) { return *static_cast<Sink*>(user); }

sf_count_t Length(void* user) { return static_cast<sf_count_t>(SinkOf(user).bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto& sink = SinkOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = sink.position;
    } else if (whence == SEEK_END) {
        base = static_cast<sf_count_t>(sink.bytes.size());
    }
    // A position before the start is refused, but one past the end is allowed; the next write
    // fills the gap.
    if (base + offset < 0) {
        return -1;
    }
    sink.position = base + offset;
    return sink.position;
}

sf_count_t ReadBytes(void* destination, sf_count_t count, void* user)
{
    auto& sink = SinkOf(user);
    // The lower bound turns a position past the end into a read of nothing. With 100 bytes,
    // position 96 and a count of 16, 4 bytes are copied.
    const sf_count_t available =
        std::clamp<sf_count_t>(static_cast<sf_count_t>(sink.bytes.size()) - sink.position, 0, count);
    if (available > 0) {
        std::memcpy(destination, sink.bytes.data() + sink.position, static_cast<std::size_t>(available));
        sink.position += available;
    }
    return available;
}

sf_count_t WriteBytes(const void* source, sf_count_t count, void* user)
{
    auto& sink = SinkOf(user);
    const auto end = static_cast<std::size_t>(sink.position + count);
    // Growing only when the write passes the end lets the library go back and patch a header
    // without cutting the sound after it. With 8 bytes, position 10 and a count of 6, the buffer
    // becomes 16 bytes and the skipped bytes 8 and 9 are zero.
    if (sink.bytes.size() < end) {
        sink.bytes.resize(end);
    }
    std::memcpy(sink.bytes.data() + sink.position, source, static_cast<std::size_t>(count));
    sink.position += count;
    return count;
}

sf_count_t Tell(void* user) { return SinkOf(user).position; }

int FormatCode(EncodedAudio format)
{
    switch (format) {
    case EncodedAudio::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case EncodedAudio::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case EncodedAudio::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

} // namespace

Result<std::vector<std::uint8_t>> EncodeWithSndfile(const PcmClip& clip, EncodedAudio format)
{
    using Outcome = Result<std::vector<std::uint8_t>>;
    if (auto playable = CheckPlayable(clip); !playable) {
        return Outcome::Error(playable.message());
    }
    SF_VIRTUAL_IO io{Length, Seek, ReadBytes, WriteBytes, Tell};
    Sink sink;
    SF_INFO info{};
    info.channels = clip.channels;
    info.samplerate = clip.frequency;
    info.format = FormatCode(format);
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (file == nullptr) {
        return Outcome::Error(sf_strerror(nullptr));
    }
    const sf_count_t written = sf_writef_short(file, clip.samples.data(), clip.frames());
    const bool complete = written == clip.frames();
    // Closing can still write buffered sound and the final header through the callbacks, so it
    // must come before the buffer is moved out.
    sf_close(file);
    if (!complete) {
        return Outcome::Error("the encoder stopped early");
    }
    return std::move(sink.bytes);
}

} // namespace facility
