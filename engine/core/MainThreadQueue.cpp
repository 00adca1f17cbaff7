/*
 * Stores calls under a mutex and later runs them in batches through CallGuarded.
 */
#include "engine/core/MainThreadQueue.hpp"

#include "engine/core/Guard.hpp"

namespace facility {

void MainThreadQueue::Post(std::string typeName, std::string method, std::function<void()> work)
{
    const std::lock_guard lock(mutex);
    pending.push_back(Entry{std::move(typeName), std::move(method), std::move(work)});
}

void MainThreadQueue::Drain()
{
    std::vector<Entry> batch;
    {
        const std::lock_guard lock(mutex);
        // Taking the batch under the lock and running it outside lets posted work call Post
        // without deadlock.
        batch.swap(pending);
    }
    for (Entry& entry : batch) {
        CallGuarded(entry.typeName, entry.method, entry.work);
    }
}

} // namespace facility
