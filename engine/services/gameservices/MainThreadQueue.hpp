#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace facility {

// Callbacks posted from any thread (a platform SDK's, say) and run on the main thread by Drain.
class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    void Drain();

private:
    std::mutex mutex;
    std::vector<std::function<void()>> ready;
};

} // namespace facility
