/*
 * Keeps one time window per subject and reason, so that a flood of equal warnings costs one line
 * and a count. Warn opens and renews windows, while Flush closes those that ran out with no
 * further warning.
 */
#include "engine/services/net/RateLimitedWarnings.hpp"

#include "engine/core/Log.hpp"

namespace facility {

void RateLimitedWarnings::Warn(std::string_view subject, std::string_view reason, std::string_view line, double now)
{
    Key key{std::string(subject), std::string(reason)};
    const auto found = windows.find(key);
    // With a window started at 10.0, a warning at 10.4 is only counted; one at 11.0 logs that
    // count and starts a new window.
    if (found != windows.end() && now - found->second.start < WindowSeconds) {
        ++found->second.suppressed;
        return;
    }
    if (found != windows.end()) {
        LogCount(found->first, found->second);
        found->second = Window{now, 0};
    } else {
        windows.emplace(std::move(key), Window{now, 0});
    }
    Log::Warning(line);
}

void RateLimitedWarnings::Flush(double now)
{
    for (auto it = windows.begin(); it != windows.end();) {
        if (now - it->second.start < WindowSeconds) {
            ++it;
            continue;
        }
        LogCount(it->first, it->second);
        // Erasing finished windows keeps the map from growing with subjects that have gone quiet.
        it = windows.erase(it);
    }
}

void RateLimitedWarnings::LogCount(const Key& key, const Window& window)
{
    if (window.suppressed == 0) {
        return;
    }
    Log::Warning("Dropped " + std::to_string(window.suppressed) + " more " + key.first +
                 " in the last second: " + key.second);
}

} // namespace facility
