#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/anim/AnimationTypes.hpp"

namespace facility {

// Keyframed motion of an object and its children, with the events built into it. An asset: the animation
// library (or whoever made it) owns it, components keep a Handle<AnimationClip>.
class AnimationClip : public HandleTarget {
public:
    AnimationClip(std::string name, float length, WrapMode wrapMode, std::vector<TransformCurve> curves,
                  std::vector<AnimationEvent> events = {});

    [[nodiscard]] const std::string& name() const { return clipName; }
    // Seconds.
    [[nodiscard]] float length() const { return clipLength; }
    [[nodiscard]] WrapMode wrapMode() const { return wrap; }
    [[nodiscard]] const std::vector<TransformCurve>& curves() const { return curveList; }
    [[nodiscard]] const std::vector<AnimationEvent>& events() const { return eventList; }

private:
    std::string clipName;
    float clipLength;
    WrapMode wrap;
    std::vector<TransformCurve> curveList;
    std::vector<AnimationEvent> eventList;
};

} // namespace facility
