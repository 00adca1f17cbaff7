#include "game/facility/MapGrid.hpp"

#include <algorithm>
#include <cmath>

namespace facility {

int GetZone(int row)
{
    // Single precision throughout, each step rounded to float before the floor: row 12 gives exactly 1.
    const float fraction = static_cast<float>(MapHeight - row) / static_cast<float>(MapHeight);
    const float scaled = fraction * static_cast<float>(ZONEAMOUNT);
    return std::min(static_cast<int>(std::floor(scaled)), 2);
}

int InstancingZone(int row)
{
    if (row <= 6) {
        return 3;
    }
    return row <= 11 ? 2 : 1;
}

} // namespace facility
