/*
 * Collects callbacks under a lock and runs them in posting order on the thread that calls Drain.
 */
#include "engine/services/gameservices/MainThreadQueue.hpp"

namespace facility {

void MainThreadQueue::Post(std::function<void()> callback)
{
    std::lock_guard lock(mutex);
    ready.push_back(std::move(callback));
}

void MainThreadQueue::Drain()
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex);
        callbacks.swap(ready);
    }
    // Run without the lock, so a callback may Post; that one waits for the next Drain.
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

} // namespace facility
