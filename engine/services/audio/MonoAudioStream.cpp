/*
 * A read of N mono samples pulls N frames from the wrapped stream into a scratch buffer, then
 * averages each frame's channels into the caller's span.
 */
#include "engine/services/audio/MonoAudioStream.hpp"

#include "engine/services/audio/PcmClip.hpp"

namespace facility {

MonoAudioStream::MonoAudioStream(std::unique_ptr<AudioStream> inner) : source(std::move(inner)) {}

AudioFormat MonoAudioStream::format() const
{
    AudioFormat mono = source->format();
    mono.channels = 1;
    return mono;
}

Result<std::size_t> MonoAudioStream::Read(std::span<std::int16_t> interleaved)
{
    const int channels = source->format().channels;
    // 1024 mono samples asked of a stereo stream need room for 2048 here.
    buffer.resize(interleaved.size() * static_cast<std::size_t>(channels));
    auto frames = source->Read(buffer);
    if (frames) {
        DownmixToMono(buffer.data(), static_cast<std::int64_t>(*frames), channels, interleaved.data());
    }
    return frames;
}

} // namespace facility
