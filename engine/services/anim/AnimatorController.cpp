/*
 * Holds an animator's states and finds them by name with a linear search, which StateLength builds
 * on.
 */
#include "engine/services/anim/AnimatorController.hpp"

namespace facility {

AnimatorController::AnimatorController(std::string name, std::vector<AnimatorControllerState> states)
    : controllerName(std::move(name)), stateList(std::move(states))
{}

const AnimatorControllerState* AnimatorController::FindState(std::string_view stateName) const
{
    // The first match wins if two states share a name. The pointer leads into this controller's
    // own list, so it must not outlive the controller.
    for (const AnimatorControllerState& state : stateList) {
        if (state.name == stateName) {
            return &state;
        }
    }
    return nullptr;
}

float AnimatorController::StateLength(std::string_view stateName) const
{
    const AnimatorControllerState* state = FindState(stateName);
    return state != nullptr && state->clip ? state->clip->length() : 0.0F;
}

} // namespace facility
