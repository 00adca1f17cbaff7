/*
 * Reads the steady clock as seconds in a double, and moves the manual clock by positive amounts
 * only.
 */
#include "engine/core/Clock.hpp"

#include <chrono>

namespace facility {

double SystemClock::Now() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void ManualClock::Advance(double seconds)
{
    if (seconds > 0.0) {
        now += seconds;
    }
}

} // namespace facility
