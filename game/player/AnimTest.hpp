#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class FirstPersonController;
class FootSteps;
class LookAtSomePoint;
class Stamina;

// The local player's camera motion, on the head node (the main camera is below it): the walking bob and roll
// with their footsteps, the crouch height, the bleeding sway, the death fall and vomiting. While the player
// moves it also sets the movement controller's walking and running speeds.
class AnimTest final : public Behaviour {
    FACILITY_COMPONENT(AnimTest)

    static Handle<AnimTest> instance;

    bool walk = false;
    bool fakeWalk = false;
    bool death = false;
    float deathAngle = 0.0F;
    float deathPos = 1.0F;
    bool crouch = false;
    float crouchPos = 0.0F;
    float addAngle = 0.0F;
    float addRotAngle = 0.0F;
    float step = 1.3F;
    bool played = false;
    float amplitude = 0.0025F;
    float frequency = 0.8F;
    Handle<FirstPersonController> fpc;
    Handle<LookAtSomePoint> lookAtSomePoint;
    // Shown again after vomiting; may be empty.
    Handle<GameObject> m;
    Handle<Stamina> stamina;
    Handle<FootSteps> steps;

    void VisitFields(FieldVisitor& fields) override;

    // The death fall starts, or starts again from its beginning.
    void Death();
    // Ends the fall and any forced gaze.
    void Return();
    // A fixed head roll of `rot` degrees; ends the fall.
    void ChangeRotation(float rot);
    void vomit();
    [[nodiscard]] static float sinSpeed(double t, float amplitude, float frequency, float x);
    // The walking and running speeds for this moment, from blood loss, crouching and the superman state.
    void ApplySpeedRule(FirstPersonController& controller, double t) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Crouch();
    void StandUp();
    void DeathFall();
    void CrouchHeight();
    void Bob();
    void SetFootstepVolume(float volume) const;
    Routine VomitWait(float seconds);
    [[nodiscard]] Transform* cameraNode() const;
};

} // namespace facility
