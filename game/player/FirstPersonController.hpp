#pragma once

#include <cstdint>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/Routine.hpp"
#include "game/player/MouseLook.hpp"

namespace facility {

class Camera;
class Input;
class Stamina;
struct ControllerColliderHit;

// The local player's movement controller: every frame it turns the body and camera from the look axes and
// moves the character collider from the movement axes at a speed that eases toward the walking or running
// speed. Running needs both the sprint meter's toggle (`Stamina.run`) and `canrun`; the two speeds are set
// every frame by the camera motion (`AnimTest`).
class FirstPersonController final : public Behaviour {
    FACILITY_COMPONENT(FirstPersonController)

    bool m_IsWalking = true;
    float m_WalkSpeed = 3.0F;
    float m_RunSpeed = 7.0F;
    float m_CurrentSpeed = 0.0F;
    float speedd = 0.0F;
    bool canrun = true;
    Handle<Stamina> stamina;
    float m_JumpSpeed = 0.0F;
    float m_StickToGroundForce = 10.0F;
    float m_GravityMultiplier = 2.0F;
    MouseLook m_MouseLook;
    bool m_UseFovKick = false;
    // The kick widens the camera's field of view by this many degrees over the first seconds of a run and
    // narrows it back when the run ends.
    float fovKickIncrease = 3.0F;
    float fovKickTimeToIncrease = 1.0F;
    float fovKickTimeToDecrease = 1.0F;
    Handle<Transform> m_Camera;
    Vector3 m_OriginalCameraPosition = Vec3::zero;
    bool m_Jump = false;
    bool m_Jumping = false;
    bool m_PreviouslyGrounded = false;
    Vector2 m_Input{0.0F};
    Vector3 m_MoveDir = Vec3::zero;
    std::uint32_t m_CollisionFlags = 0;

    void VisitFields(FieldVisitor& fields) override;

    // Turn the body's look target by `change` degrees about one axis, or set it to `set` degrees about it.
    void ChangeXVector(float change);
    void ChangeYVector(float change);
    void ChangeZVector(float change);
    void SetXVector(float set);
    void SetYVector(float set);
    void SetZVector(float set);

protected:
    void Start() override;
    void Update() override;
    // A controller switched off looks no more and lets the pointer go.
    void OnDisable() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

private:
    void ReadInput(const Input* input);
    [[nodiscard]] Camera* camera() const;
    Routine FovKickUp();
    Routine FovKickDown();

    float originalFieldOfView = 60.0F;
    [[nodiscard]] Vector3 DesiredMove() const;
};

} // namespace facility
