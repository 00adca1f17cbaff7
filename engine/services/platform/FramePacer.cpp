#include "engine/services/platform/FramePacer.hpp"

namespace facility {

void FramePacer::SetTargetFrameRate(int framesPerSecond)
{
    target = framesPerSecond > 0 ? framesPerSecond : 0;
    scheduled = false;
}

double FramePacer::WaitBeforeShowing(double now)
{
    if (target == 0) {
        return 0.0;
    }
    const double interval = 1.0 / static_cast<double>(target);
    if (!scheduled || now >= nextFrameAt) {
        // The first paced frame, or one that is late: shown at once, and the next is due one interval later.
        scheduled = true;
        nextFrameAt = now + interval;
        return 0.0;
    }
    const double wait = nextFrameAt - now;
    nextFrameAt += interval;
    return wait;
}

} // namespace facility
