/*
 * Reads a sound held in memory through libsndfile, with callbacks that stand in for a disk file.
 * Open hands the library a Memory, which pairs the shared bytes with this stream's own position,
 * and records the format the library found. Read then decodes interleaved 16-bit frames from the
 * current place, and Rewind returns to the first frame.
 */
#include "engine/backends/sndfile/SndfileStream.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace facility {

namespace {

SndfileStream::Memory& MemoryOf(void* user) { return *static_cast<SndfileStream::Memory*>(user); }

sf_count_t Length(void* user) { return static_cast<sf_count_t>(MemoryOf(user).bytes->size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto& memory = MemoryOf(user);
    const auto size = static_cast<sf_count_t>(memory.bytes->size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = memory.position;
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Both limits are tested before the sum is formed, so a huge offset from a damaged file cannot
    // overflow it. With 100 bytes and position 40, offsets from -40 to 60 pass; the end itself is
    // a valid position.
    if (offset < -base || offset > size - base) {
        return -1;
    }
    memory.position = base + offset;
    return memory.position;
}

sf_count_t ReadBytes(void* destination, sf_count_t count, void* user)
{
    auto& memory = MemoryOf(user);
    const auto size = static_cast<sf_count_t>(memory.bytes->size());
    const sf_count_t available = std::clamp<sf_count_t>(size - memory.position, 0, count);
    if (available > 0) {
        std::memcpy(destination, memory.bytes->data() + memory.position, static_cast<std::size_t>(available));
        memory.position += available;
    }
    return available;
}

// The callback table has a slot for writing, but the sound is opened for reading and its bytes are
// const, so nothing is accepted.
sf_count_t WriteBytes(const void* /*source*/, sf_count_t /*count*/, void* /*user*/) { return 0; }

sf_count_t Tell(void* user) { return MemoryOf(user).position; }

SF_VIRTUAL_IO memoryIo{Length, Seek, ReadBytes, WriteBytes, Tell};

} // namespace

Result<std::unique_ptr<SndfileStream>> SndfileStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    std::unique_ptr<SndfileStream> stream(new SndfileStream());
    // The library keeps this address for as long as the file is open, so the Memory has its own
    // allocation owned by the stream.
    stream->memory = std::make_unique<Memory>(Memory{std::move(bytes), 0});
    SF_INFO sfInfo{};
    SNDFILE* file = sf_open_virtual(&memoryIo, SFM_READ, &sfInfo, stream->memory.get());
    if (file == nullptr) {
        return Result<std::unique_ptr<SndfileStream>>::Error(sf_strerror(nullptr));
    }
    // From here the destructor closes the handle; when opening fails it stays null and there is
    // nothing to close.
    stream->file = file;
    // Compressed sound decodes to floating point; values past full scale are clipped rather than wrapped.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    stream->info.format = AudioFormat{sfInfo.channels, sfInfo.samplerate, sfInfo.frames};
    stream->info.container = sfInfo.format & SF_FORMAT_TYPEMASK;
    stream->info.encoding = sfInfo.format & SF_FORMAT_SUBMASK;
    return stream;
}

SndfileStream::~SndfileStream()
{
    // Members are destroyed after this body, so the Memory is still there if closing calls back
    // into it.
    if (file != nullptr) {
        sf_close(file);
    }
}

Result<std::size_t> SndfileStream::Read(std::span<std::int16_t> interleaved)
{
    const auto channels = static_cast<std::size_t>(std::max(info.format.channels, 1));
    // Only whole frames are asked for: 1025 samples of stereo room give 512 frames and leave the
    // last sample untouched. The result is likewise in frames, not samples.
    const auto wanted = static_cast<sf_count_t>(interleaved.size() / channels);
    if (wanted == 0) {
        return std::size_t{0};
    }
    const sf_count_t frames = sf_readf_short(file, interleaved.data(), wanted);
    // A short read is either the end of the sound or a decoding error, and the library's error
    // state tells them apart.
    if (frames < wanted && sf_error(file) != SF_ERR_NO_ERROR) {
        return Result<std::size_t>::Error(sf_strerror(file));
    }
    return static_cast<std::size_t>(std::max<sf_count_t>(frames, 0));
}

Status SndfileStream::Rewind()
{
    if (sf_seek(file, 0, SEEK_SET) < 0) {
        return Status::Error(sf_strerror(file));
    }
    return Status::Ok();
}

} // namespace facility
