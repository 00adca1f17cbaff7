/*
 * Builds a clip by moving its name, curves and events in; a negative length becomes 0, so -1 is
 * stored as 0.
 */
#include "engine/services/anim/AnimationClip.hpp"

#include <algorithm>

namespace facility {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode, std::vector<TransformCurve> curves,
                             std::vector<AnimationEvent> events)
    : clipName(std::move(name)), clipLength(std::max(0.0F, length)), wrap(wrapMode), curveList(std::move(curves)),
      eventList(std::move(events))
{}

} // namespace facility
