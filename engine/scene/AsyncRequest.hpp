#pragma once

#include <atomic>

namespace facility {

// The completion flag of work that finishes later (a download, a decode). The producer marks it done, from any
// thread; a routine waits for it with `co_await WaitFor(request)`.
class AsyncRequest {
public:
    [[nodiscard]] bool isDone() const { return done.load(); }
    void MarkDone() { done.store(true); }

private:
    std::atomic<bool> done{false};
};

} // namespace facility
