/*
 * Drives an AnimationPlayer with the states of a controller. Awake looks the controller up by name
 * and sets it, which clears the player, adds a player state for each controller state and starts
 * the first. Play and CrossFade then switch between those states by name, and Advance moves the
 * player on and passes the methods of crossed events to the game object.
 */
#include "engine/services/anim/Animator.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationEvents.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/anim/AnimationModule.hpp"

namespace facility {

const ComponentType& Animator::StaticType()
{
    static const ComponentType type = ComponentType::Define<Animator>("Animator");
    return type;
}

void Animator::VisitFields(FieldVisitor& fields)
{
    fields.Field("controller", controller);
    fields.Field("speed", speed);
}

void Animator::Awake()
{
    // A controller set from code before Awake wins over the one named in the field.
    if (controller.empty() || current) {
        return;
    }
    const AnimationLibrary* library = scenes().services().Find<AnimationLibrary>();
    AnimatorController* found = library != nullptr ? library->FindController(controller) : nullptr;
    if (found == nullptr) {
        Log::Warning("Animator on '" + name() + "': no controller '" + controller + "'");
        return;
    }
    SetRuntimeAnimatorController(Handle<AnimatorController>(found));
}

void Animator::OnEnable() { AnimationModule::MembersChanged(scenes()); }

void Animator::OnDisable() { AnimationModule::MembersChanged(scenes()); }

void Animator::SetRuntimeAnimatorController(const Handle<AnimatorController>& newController)
{
    if (newController == current) {
        return;
    }
    current = newController;
    // The old states must go first, because AddState reuses a state of the same name. With a null
    // controller the player is left without states.
    player.Clear();
    if (current) {
        Enter(*current);
    }
}

void Animator::Enter(const AnimatorController& states)
{
    for (const AnimatorControllerState& state : states.states()) {
        // A state holds its last pose once its clip has played through; the animator never leaves it by itself.
        AnimationState& added = player.AddState(state.name, state.clip);
        // Loop and PingPong are kept as they are. The reference is used only until the next
        // AddState, which may move the states within their vector.
        if (added.wrapMode == WrapMode::Once) {
            added.wrapMode = WrapMode::ClampForever;
        }
    }
    if (!states.states().empty()) {
        player.Play(states.states().front().name);
    }
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    const AnimationState* state = player.Find(stateName);
    // Only layers above 0 are refused, so a negative layer counts as layer 0.
    if (layer > 0 || state == nullptr) {
        Log::Warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "' on layer " +
                     std::to_string(layer));
        return false;
    }
    // The player counts in seconds: 0.5 on a 4 second clip starts at 2. A state without a clip has
    // length 0 and so starts at 0.
    return player.PlayFrom(stateName, normalizedTime * state->length());
}

bool Animator::CrossFade(std::string_view stateName, float fadeSeconds, int layer)
{
    if (layer > 0 || !player.CrossFade(stateName, fadeSeconds)) {
        Log::Warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "' on layer " +
                     std::to_string(layer));
        return false;
    }
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    // A layer above 0, or a player with no current state, gives the default info: an empty name
    // with zero length and time.
    const AnimationState* state = layer > 0 ? nullptr : player.Current();
    if (state == nullptr) {
        return {};
    }
    return {state->name, state->length(), state->normalizedTime()};
}

void Animator::Advance(float seconds)
{
    // The animator's speed scales the step itself, so it multiplies with each state's own speed:
    // 0.02 seconds at speed 2 moves the player by 0.04. Methods are dispatched after the player
    // has finished, so one that plays another state does not disturb the step under way.
    const std::vector<std::string> methods = player.Advance(seconds * speed, transform());
    if (!methods.empty()) {
        DispatchAnimationEvents(gameObject(), methods);
    }
}

} // namespace facility
