#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace facility {

// Warnings a peer can cause at will, one per bad message or datagram. Of each subject and reason, the first in a
// second is logged whole; the others of that second are only counted, and the count is logged once the second is
// over: "Dropped 59999 more network messages from client 1 in the last second: unknown call". Not thread-safe:
// each thread that warns keeps its own.
class RateLimitedWarnings {
public:
    static constexpr double WindowSeconds = 1.0;

    // `subject`: what was dropped, as a plural ("network messages from client 1"); `reason`: a fixed text naming
    // the kind of problem; neither holds a text from outside. `line`: what is logged when this is the first of
    // its kind in the window. `now` in seconds, on any clock that only moves forward.
    void Warn(std::string_view subject, std::string_view reason, std::string_view line, double now);
    // Logs the counts of the windows that are over by `now`.
    void Flush(double now);

private:
    using Key = std::pair<std::string, std::string>;
    struct Window {
        double start = 0.0;
        std::uint64_t suppressed = 0;
    };

    static void LogCount(const Key& key, const Window& window);

    std::map<Key, Window> windows;
};

} // namespace facility
