#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace facility {

class DiseasePatient;
class RandomStream;

// The six diseases of the VYR-1025 book, one timer each, active while above 0: coughing with a shrinking
// stamina meter (0), itching messages (1), a faster shrinking meter (2), a growing pain with two warnings (3),
// coughing when out of breath (4) and a heart failure that kills within seconds (5).
namespace DiseaseTimers {

inline constexpr std::size_t Count = 6;

// What the tick asks of the hub: a HUD line, and the text of a language key.
struct Hub {
    std::function<void(const std::string& text)> showText;
    std::function<std::string(std::string_view key)> text;
};

// One tick of every active timer, in index order, drawing from `random` (the shared stream). A list shorter
// than six has only those timers.
void VYR1025Update(std::vector<float>& VYR1025state, DiseasePatient& patient, RandomStream& random, const Hub& hub);

} // namespace DiseaseTimers

} // namespace facility
