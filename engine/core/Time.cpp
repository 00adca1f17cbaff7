#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace facility {

void Time::SetTimeScale(float value) { scale = std::isnan(value) ? 1.0F : std::clamp(value, 0.0F, maximumTimeScale); }

int Time::BeginFrame(double realElapsed)
{
    const double elapsed = std::max(realElapsed, 0.0);
    const double unscaled = std::min(elapsed, static_cast<double>(maximumDeltaTime));
    const double scaled = unscaled * scale;
    frames += 1;
    realTotal += elapsed;
    unscaledTotal += unscaled;
    scaledTime += scaled;
    unscaledDelta = static_cast<float>(unscaled);
    frameDelta = static_cast<float>(scaled);

    fixedAccumulator += scaled;
    // The tolerance keeps sums of frame lengths that are exact multiples of the step from losing one to rounding.
    constexpr double tolerance = 1e-9;
    const double owed = std::floor(fixedAccumulator / fixedDeltaTime + tolerance);
    const int steps = static_cast<int>(std::min(owed, static_cast<double>(maximumFixedStepsPerFrame)));
    fixedAccumulator = std::max(fixedAccumulator - steps * static_cast<double>(fixedDeltaTime), 0.0);
    if (steps == maximumFixedStepsPerFrame) {
        // Time beyond the catch-up limit is dropped rather than owed to later frames.
        fixedAccumulator = std::min(fixedAccumulator, static_cast<double>(fixedDeltaTime));
    }
    return steps;
}

} // namespace facility
