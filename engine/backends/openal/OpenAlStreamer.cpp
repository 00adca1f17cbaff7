/*
 * Keeps streamed sounds fed: a stream's buffers are decoded, queued on its source, taken back once
 * played and filled again. Start fills the first ones on the caller's thread; after that Run
 * passes the streams to Service once a period, and Service hands played buffers back to Refill.
 * One mutex guards the stream map, the scratch samples and the underrun count, so Refill, Service
 * and Release expect it to be held, or the worker to be joined. A stream is drained when nothing
 * is left to decode, and finished once the device has played the rest.
 */
#include "engine/backends/openal/OpenAlStreamer.hpp"

#include <AL/al.h>

#include <chrono>
#include <cmath>

#include "engine/backends/openal/OpenAlError.hpp"
#include "engine/core/Log.hpp"

namespace facility {

OpenAlStreamer::OpenAlStreamer(OpenAlStreamSettings streamSettings) : settings(streamSettings)
{
    // Started in the body, when the mutex, the condition variable and the stream map that Run uses
    // are all constructed.
    worker = std::thread([this] { Run(); });
}

OpenAlStreamer::~OpenAlStreamer()
{
    {
        // Set under the mutex, so the worker cannot miss it between testing the flag and going to
        // sleep.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Joined before the streams are released; from here on nothing else touches them, so no lock
    // is taken.
    worker.join();
    for (auto& [id, stream] : streams) {
        Release(stream);
    }
}

OpenAlStreamer::StreamId OpenAlStreamer::Start(std::uint32_t source, std::unique_ptr<AudioStream> reader, bool loop,
                                               std::string name)
{
    const std::lock_guard lock(mutex);
    Stream stream;
    stream.source = source;
    // Read before the reader is moved away on the next line.
    stream.format = reader->format();
    stream.reader = std::move(reader);
    stream.name = std::move(name);
    stream.loop = loop;
    stream.buffers.resize(static_cast<std::size_t>(settings.buffers));
    alGenBuffers(settings.buffers, stream.buffers.data());
    if (!AlSucceeded("creating stream buffers")) {
        return 0;
    }
    // A short sound leaves buffers over: with 4 buffers of 8192 frames, a 20000-frame clip that
    // does not loop fills 8192, 8192 and 3616, and the fourth goes to spare.
    for (const std::uint32_t buffer : stream.buffers) {
        if (!Refill(stream, buffer)) {
            stream.spare.push_back(buffer);
        }
    }
    alSourcePlay(source);
    if (!AlSucceeded("starting a stream")) {
        Release(stream);
        return 0;
    }
    // Ids count from 1, which leaves 0 to mean failure.
    const StreamId id = nextId++;
    streams.emplace(id, std::move(stream));
    return id;
}

void OpenAlStreamer::Stop(StreamId id)
{
    const std::lock_guard lock(mutex);
    const auto found = streams.find(id);
    if (found == streams.end()) {
        return;
    }
    // Erasing the entry alone would not give the OpenAL buffers back.
    Release(found->second);
    streams.erase(found);
}

void OpenAlStreamer::SetPaused(StreamId id, bool paused)
{
    const std::lock_guard lock(mutex);
    const auto found = streams.find(id);
    if (found == streams.end() || found->second.finished) {
        return;
    }
    // Kept beside the device's own state: pausing a source that already ran dry leaves it stopped,
    // and Service must not restart it then.
    found->second.paused = paused;
    if (paused) {
        alSourcePause(found->second.source);
    } else {
        alSourcePlay(found->second.source);
    }
    AlSucceeded(paused ? "pausing a stream" : "resuming a stream");
}

void OpenAlStreamer::SetLoop(StreamId id, bool loop)
{
    const std::lock_guard lock(mutex);
    if (const auto found = streams.find(id); found != streams.end()) {
        // Looked at only where Refill meets the reader's end, so frames already queued play on as
        // decoded.
        found->second.loop = loop;
    }
}

bool OpenAlStreamer::Finished(StreamId id) const
{
    const std::lock_guard lock(mutex);
    const auto found = streams.find(id);
    return found == streams.end() || found->second.finished;
}

int OpenAlStreamer::Channels(StreamId id) const
{
    const std::lock_guard lock(mutex);
    const auto found = streams.find(id);
    if (found == streams.end() || found->second.buffers.empty()) {
        return 0;
    }
    ALint channels = 0;
    alGetBufferi(found->second.buffers.front(), AL_CHANNELS, &channels);
    AlSucceeded("reading a stream's channels");
    return channels;
}

float OpenAlStreamer::Time(StreamId id) const
{
    const std::lock_guard lock(mutex);
    const auto found = streams.find(id);
    if (found == streams.end() || found->second.finished) {
        return 0.0F;
    }
    const Stream& stream = found->second;
    ALint offset = 0;
    alGetSourcei(stream.source, AL_SAMPLE_OFFSET, &offset);
    AlSucceeded("reading a stream's position");
    // The device counts its offset from the oldest buffer still queued, so the frames of buffers
    // taken back are added. With 16384 played and an offset of 1000 that is 17384; a looping clip
    // of 10000 frames is then at 7384.
    auto frames = static_cast<double>(stream.playedFrames + offset);
    if (stream.format.frames > 0) {
        frames = std::fmod(frames, static_cast<double>(stream.format.frames));
    }
    return static_cast<float>(frames / stream.format.frequency);
}

int OpenAlStreamer::underruns() const
{
    const std::lock_guard lock(mutex);
    return underrunCount;
}

bool OpenAlStreamer::Refill(Stream& stream, std::uint32_t buffer)
{
    if (stream.drained) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(stream.format.channels);
    scratch.resize(static_cast<std::size_t>(settings.bufferFrames) * channels);
    std::size_t filled = 0;
    bool rewound = false;
    while (filled < static_cast<std::size_t>(settings.bufferFrames)) {
        // The reader may return fewer frames than asked for, so reading goes on behind what is
        // already filled.
        auto frames = stream.reader->Read(std::span(scratch).subspan(filled * channels));
        if (!frames) {
            Log::Warning("audio: cannot stream '" + stream.name + "': " + frames.error());
            break;
        }
        if (*frames > 0) {
            filled += *frames;
            // Any frame read allows another rewind, so a short loop can repeat within one buffer:
            // 3000 frames fill 8192 as 3000, 3000 and 2192.
            rewound = false;
            continue;
        }
        // At the end: a looping sound starts over, unless it just did and is empty.
        if (!stream.loop || rewound || !stream.reader->Rewind()) {
            break;
        }
        rewound = true;
    }
    // A partly filled buffer is the last one: it is still queued below, and later calls return at
    // once.
    if (filled < static_cast<std::size_t>(settings.bufferFrames)) {
        stream.drained = true;
    }
    if (filled == 0) {
        return false;
    }
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, scratch.data(), static_cast<ALsizei>(filled * channels * sizeof(std::int16_t)),
                 stream.format.frequency);
    if (!AlSucceeded("filling a stream buffer")) {
        stream.drained = true;
        return false;
    }
    alSourceQueueBuffers(stream.source, 1, &buffer);
    if (!AlSucceeded("queueing a stream buffer")) {
        stream.drained = true;
        return false;
    }
    // Pushed in queue order; Service pops one entry for each buffer the device gives back, oldest
    // first.
    stream.queuedFrames.push_back(static_cast<std::int64_t>(filled));
    return true;
}

void OpenAlStreamer::Service(Stream& stream)
{
    if (stream.finished) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
    AlSucceeded("reading a stream's progress");
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.source, 1, &buffer);
        if (!AlSucceeded("taking back a stream buffer")) {
            break;
        }
        if (!stream.queuedFrames.empty()) {
            stream.playedFrames += stream.queuedFrames.front();
            stream.queuedFrames.pop_front();
        }
        if (!Refill(stream, buffer)) {
            stream.spare.push_back(buffer);
        }
    }
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(stream.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    AlSucceeded("reading a stream's state");
    // Drained only says that decoding is over; the sound ends when the device has given the last
    // buffer back.
    if (queued == 0 && stream.drained) {
        stream.finished = true;
        return;
    }
    // A source that has played all it holds stops by itself, and queueing more does not start it
    // again.
    if (state != AL_PLAYING && state != AL_PAUSED && !stream.paused && queued > 0) {
        ++underrunCount;
        Log::Debug("audio: stream '" + stream.name + "' ran dry and starts again");
        alSourcePlay(stream.source);
        AlSucceeded("restarting a stream");
    }
}

void OpenAlStreamer::Release(Stream& stream)
{
    alSourceStop(stream.source);
    // Detaches whatever is still queued; OpenAL refuses to delete a buffer that a source still
    // holds.
    alSourcei(stream.source, AL_BUFFER, 0);
    AlSucceeded("stopping a stream");
    alDeleteBuffers(static_cast<ALsizei>(stream.buffers.size()), stream.buffers.data());
    AlSucceeded("deleting stream buffers");
    stream.buffers.clear();
}

void OpenAlStreamer::Run()
{
    std::unique_lock lock(mutex);
    while (!stopping) {
        for (auto& [id, stream] : streams) {
            Service(stream);
        }
        // The wait gives up the mutex, which lets the public methods in between rounds, and ends
        // early when the destructor sets the flag.
        wake.wait_for(lock, std::chrono::milliseconds(settings.periodMilliseconds), [this] { return stopping; });
    }
}

} // namespace facility
