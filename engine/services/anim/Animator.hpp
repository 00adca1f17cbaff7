#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Behaviour.hpp"
#include "engine/services/anim/AnimationPlayer.hpp"
#include "engine/services/anim/AnimatorController.hpp"

namespace facility {

// Where an animator is on a layer.
struct AnimatorStateInfo {
    std::string name;
    // Seconds of the state's clip.
    float length = 0.0F;
    // 1 at the end of the first pass; it goes on growing, and a state that does not loop holds its last pose.
    float normalizedTime = 0.0F;

    [[nodiscard]] bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Named states of a controller, one playing at a time (a cross-fade blends two). It starts in the controller's
// first state, on scaled time; disabling it stops it where it is.
class Animator final : public Behaviour {
    FACILITY_COMPONENT(Animator)

    // The animation library's controller this animator starts with; code may set another at run time.
    std::string controller;
    float speed = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] Handle<AnimatorController> runtimeAnimatorController() const { return current; }
    // Starts over in the new controller's first state; the same controller again changes nothing.
    void SetRuntimeAnimatorController(const Handle<AnimatorController>& newController);

    // Only layer 0 exists. Returns false (and logs) for an unknown state.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0F);
    bool CrossFade(std::string_view stateName, float fadeSeconds, int layer = 0);
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Engine side: the animation module's step of scaled time.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorController& states);

    AnimationPlayer player;
    Handle<AnimatorController> current;
};

} // namespace facility
