/*
 * Fires timed moments against one running timer that a firing also pushes forward.
 */
#include "game/events/EventTimeline.hpp"

namespace facility {

bool EventTimeline::Reached(float moment)
{
    if (timer < moment || timer >= moment + 1.0F) {
        return false;
    }
    // For moment 5, a timer at 5.3 fires and jumps to 6.0.
    timer = moment + 1.0F;
    return true;
}

} // namespace facility
