#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/audio/AudioStream.hpp"

namespace facility {

struct OpenAlStreamSettings {
    int buffers = 4;
    int bufferFrames = 8192;
    int periodMilliseconds = 10;
};

// Plays long clips through a few short buffers per source, which a worker thread decodes and queues again as
// the device consumes them. A source that ran dry because the worker fell behind is started again.
class OpenAlStreamer {
public:
    using StreamId = std::uint64_t;

    explicit OpenAlStreamer(OpenAlStreamSettings settings);
    ~OpenAlStreamer();
    OpenAlStreamer(const OpenAlStreamer&) = delete;
    OpenAlStreamer& operator=(const OpenAlStreamer&) = delete;

    // Fills the first buffers, queues them on the OpenAL source and starts it; 0 when that failed.
    StreamId Start(std::uint32_t source, std::unique_ptr<AudioStream> reader, bool loop, std::string name);
    // Leaves the source stopped with nothing queued.
    void Stop(StreamId id);
    void SetPaused(StreamId id, bool paused);
    void SetLoop(StreamId id, bool loop);
    [[nodiscard]] bool Finished(StreamId id) const;
    [[nodiscard]] float Time(StreamId id) const;
    // Channels of the buffers the stream queues on the device; 0 for a stream that is gone.
    [[nodiscard]] int Channels(StreamId id) const;
    [[nodiscard]] int underruns() const;

private:
    struct Stream {
        std::uint32_t source = 0;
        std::unique_ptr<AudioStream> reader;
        AudioFormat format;
        std::string name;
        std::vector<std::uint32_t> buffers;
        std::vector<std::uint32_t> spare;
        std::deque<std::int64_t> queuedFrames;
        std::int64_t playedFrames = 0;
        bool loop = false;
        bool paused = false;
        bool drained = false;
        bool finished = false;
    };

    // Decodes one buffer's worth and queues it; false when the sound has ended.
    bool Refill(Stream& stream, std::uint32_t buffer);
    void Service(Stream& stream);
    void Release(Stream& stream);
    void Run();

    OpenAlStreamSettings settings;
    std::map<StreamId, Stream> streams;
    StreamId nextId = 1;
    std::vector<std::int16_t> scratch;
    int underrunCount = 0;
    bool stopping = false;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
};

} // namespace facility
