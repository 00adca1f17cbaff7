/*
 * Keeps one fixed profile for each quality level in a table ordered from lowest to highest, and
 * finds a level by clamping it to an index.
 */
#include "engine/services/render/QualityProfile.hpp"

#include <algorithm>
#include <array>

namespace facility {

QualityProfile QualityProfile::ForLevel(int level)
{
    // The lowest level draws what a small phone can: no shadows, four lights and fewer pixels.
    static constexpr std::array<QualityProfile, 5> levels = {{
        {.maxLightsPerDraw = 4,
         .directionalShadows = false,
         .maxSpotShadows = 0,
         .shadowResolution = 0,
         .renderScale = 0.75F},
        {.maxLightsPerDraw = 6,
         .directionalShadows = true,
         .maxSpotShadows = 0,
         .shadowResolution = 512,
         .renderScale = 0.85F},
        {.maxLightsPerDraw = 8,
         .directionalShadows = true,
         .maxSpotShadows = 1,
         .shadowResolution = 1024,
         .renderScale = 1.0F},
        {.maxLightsPerDraw = 8,
         .directionalShadows = true,
         .maxSpotShadows = 2,
         .shadowResolution = 1024,
         .renderScale = 1.0F},
        {.maxLightsPerDraw = 8,
         .directionalShadows = true,
         .maxSpotShadows = mostSpotShadows,
         .shadowResolution = 2048,
         .renderScale = 1.0F},
    }};
    // Level -3 reads entry 0 and level 9 reads entry 4. The clamp is what keeps the index inside
    // the table, so the table must hold highestLevel + 1 entries in level order.
    return levels[static_cast<std::size_t>(std::clamp(level, lowestLevel, highestLevel))];
}

} // namespace facility
