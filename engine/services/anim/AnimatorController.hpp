#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/anim/AnimationClip.hpp"

namespace facility {

// A named state of an animator and the clip it plays.
struct AnimatorControllerState {
    std::string name;
    Handle<AnimationClip> clip;
};

// The states an Animator can be in ("Door1Open", "Door1Close"); the first is where it starts. An asset, owned by
// the animation library; animators keep a handle and compare controllers by identity.
class AnimatorController : public HandleTarget {
public:
    AnimatorController(std::string name, std::vector<AnimatorControllerState> states);

    [[nodiscard]] const std::string& name() const { return controllerName; }
    [[nodiscard]] const std::vector<AnimatorControllerState>& states() const { return stateList; }
    [[nodiscard]] const AnimatorControllerState* FindState(std::string_view stateName) const;
    // The length of the clip of a state, 0 for an unknown state or one without a clip.
    [[nodiscard]] float StateLength(std::string_view stateName) const;

private:
    std::string controllerName;
    std::vector<AnimatorControllerState> stateList;
};

} // namespace facility
