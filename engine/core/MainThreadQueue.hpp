#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace facility {

// How worker threads (downloads, network transport, decoding) hand results to the game: they post here from any
// thread, and the engine runs the posted work on the main thread at a fixed point of every frame, in arrival
// order, each call inside the callback guard.
class MainThreadQueue {
public:
    // `typeName` and `method` name the call in the error line if it throws.
    void Post(std::string typeName, std::string method, std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits for the next drain.
    void Drain();

private:
    struct Entry {
        std::string typeName;
        std::string method;
        std::function<void()> work;
    };

    std::mutex mutex;
    std::vector<Entry> pending;
};

} // namespace facility
