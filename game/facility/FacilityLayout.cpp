/*
 * Keeps the generator's log lines with the layout and sums a shape's rooms over the zones.
 */
#include "game/facility/FacilityLayout.hpp"

#include <numeric>
#include <utility>

namespace facility {

void FacilityLayout::Record(LogLevel level, std::string text)
{
    // The engine log comes first, because the move below gives the text away.
    Log::Write(level, text);
    log.push_back(std::move(text));
}

int FacilityLayout::Total(int shape) const
{
    const auto& zones = counts.at(shape);
    return std::accumulate(zones.begin(), zones.end(), 0);
}

} // namespace facility
