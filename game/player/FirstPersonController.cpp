/*
 * Drives the local player in first person: each frame a look step, a ground check, a choice of
 * speed and one collider move. Start caches the sprint meter and the resting field of view, which
 * later steps rely on. Update latches jump presses, lets ReadInput set the target speed `speedd`
 * and gets a direction from DesiredMove. `m_MoveDir` is a velocity whose vertical part carries
 * over between frames. The field of view is animated by two coroutines, and bodies that are bumped
 * into get a small impulse.
 */
#include "game/player/FirstPersonController.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/ControllerColliderHit.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

constexpr Vector3 Gravity{0.0F, -9.81F, 0.0F};
// The applied speed eases toward the chosen one by this much per second.
constexpr float SpeedChangePerSecond = 3.0F;
constexpr float PushFactor = 0.1F;

// Removes the part of `vector` along `normal`. Dividing by the squared length means the normal
// need not be a unit vector: (0, 0, 1) against (0, 1, -1) gives -1 / 2, so the result is (0, 0.5,
// 0.5), which climbs the slope. A near-zero normal returns the vector unchanged instead of
// dividing by zero.
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal)
{
    const float length = Dot(normal, normal);
    if (length < 1e-12F) {
        return vector;
    }
    return vector - normal * (Dot(vector, normal) / length);
}

} // namespace

const ComponentType& FirstPersonController::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<FirstPersonController>("FirstPersonController").Order(ExecutionOrder::Movement);
    return type;
}

void FirstPersonController::VisitFields(FieldVisitor& fields)
{
    fields.Field("m_IsWalking", m_IsWalking);
    fields.Field("m_WalkSpeed", m_WalkSpeed);
    fields.Field("m_RunSpeed", m_RunSpeed);
    fields.Field("m_CurrentSpeed", m_CurrentSpeed);
    fields.Field("speedd", speedd);
    fields.Field("canrun", canrun);
    fields.Field("m_JumpSpeed", m_JumpSpeed);
    fields.Field("m_StickToGroundForce", m_StickToGroundForce);
    fields.Field("m_GravityMultiplier", m_GravityMultiplier);
    m_MouseLook.VisitFields(fields);
    fields.Field("m_UseFovKick", m_UseFovKick);
    fields.Field("fovKickIncrease", fovKickIncrease);
    fields.Field("fovKickTimeToIncrease", fovKickTimeToIncrease);
    fields.Field("fovKickTimeToDecrease", fovKickTimeToDecrease);
    fields.Field("m_Camera", m_Camera);
}

void FirstPersonController::Start()
{
    // A remote copy keeps its defaults here; Update bails out on the same test, so it never needs
    // the cached values.
    if (!IsLocalPlayer(gameObject())) {
        return;
    }
    stamina = scenes().FindObjectOfType<Stamina>();
    if (const Transform* camera = m_Camera.Get()) {
        m_OriginalCameraPosition = camera->localPosition();
        m_MouseLook.Init(transform(), *camera, scenes());
    }
    if (const Camera* lens = this->camera()) {
        // Both field of view routines measure from this value, so it must be read before any kick
        // changes the lens.
        originalFieldOfView = lens->fieldOfView;
    }
    m_Jumping = false;
    m_Jump = false;
}

// A remote player's copy is moved by its owner's poses, never by this device's controls.
void FirstPersonController::Update()
{
    if (!IsLocalPlayer(gameObject())) {
        return;
    }
    const Input* input = scenes().services().Find<Input>();
    const float dt = time().deltaTime();
    // Looking comes before moving, so DesiredMove below already uses this frame's heading.
    if (Transform* camera = m_Camera.Get()) {
        m_MouseLook.LookRotation(transform(), *camera, input, dt);
    }
    // A press stays latched until the grounded branch uses it, so a jump pressed in mid-air fires
    // on landing.
    if (!m_Jump) {
        m_Jump = input != nullptr && input->GetButtonDown(Input::jump);
    }
    CharacterController* body = GetComponent<CharacterController>();
    const bool grounded = body != nullptr && body->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        m_MoveDir.y = 0.0F;
        m_Jumping = false;
    }
    // Walking off an edge: the downward stick speed is cleared so that the fall starts from rest
    // and not at -10. After a jump `m_Jumping` is set, and the upward speed is kept.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) {
        m_MoveDir.y = 0.0F;
    }
    m_PreviouslyGrounded = grounded;

    ReadInput(input);
    const Vector3 desired = DesiredMove();
    // Only x and z are replaced, as y holds the running fall or jump speed. The slope's share of
    // the direction is dropped: a unit direction of (0, 0.71, 0.71) at speed 3 gives z = 2.1.
    m_MoveDir.x = desired.x * m_CurrentSpeed;
    m_MoveDir.z = desired.z * m_CurrentSpeed;
    if (grounded) {
        // The constant push down holds the collider against the floor when walking downhill.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        // The time step enters twice, here to change the velocity and in Move to turn it into a
        // distance.
        m_MoveDir += Gravity * m_GravityMultiplier * dt;
    }
    if (body != nullptr) {
        m_CollisionFlags = body->Move(m_MoveDir * dt);
    }
    // Easing runs after the move, so a new target speed shows from the next frame. The min and max
    // stop it overshooting: from 3 to 7 takes about 1.3 seconds. It also runs while the player
    // stands still.
    if (m_CurrentSpeed < speedd) {
        m_CurrentSpeed = std::min(speedd, m_CurrentSpeed + SpeedChangePerSecond * dt);
    } else {
        m_CurrentSpeed = std::max(speedd, m_CurrentSpeed - SpeedChangePerSecond * dt);
    }
    m_MouseLook.UpdateCursorLock(input, scenes());
}

void FirstPersonController::OnDisable() { m_MouseLook.ReleaseCursor(scenes()); }

void FirstPersonController::ReadInput(const Input* input)
{
    const float horizontal = input != nullptr ? input->GetAxis(Input::horizontal) : 0.0F;
    const float vertical = input != nullptr ? input->GetAxis(Input::vertical) : 0.0F;
    const bool wasWalking = m_IsWalking;
    // Without a meter the last walking state stands, and `canrun` still overrides either answer.
    if (const Stamina* meter = stamina.Get()) {
        m_IsWalking = !meter->run;
    }
    if (!canrun) {
        m_IsWalking = true;
    }
    speedd = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = {horizontal, vertical};
    // Caps diagonals: (1, 1) becomes (0.71, 0.71), while shorter input is left as it is.
    if (glm::length(m_Input) > 1.0F) {
        m_Input = glm::normalize(m_Input);
    }
    const bool moving = m_Input != Vector2{0.0F};
    // A kick starts only in the frame the gait changes while moving. The other routine is stopped
    // first, or both would write the field of view against each other.
    if (m_IsWalking != wasWalking && m_UseFovKick && moving) {
        StopAllCoroutines();
        StartCoroutine(m_IsWalking ? FovKickDown() : FovKickUp());
    }
}

Camera* FirstPersonController::camera() const
{
    const Transform* node = m_Camera.Get();
    return node != nullptr ? node->gameObject().GetComponent<Camera>() : nullptr;
}

Routine FirstPersonController::FovKickUp()
{
    // Starts from the lens's present value, so a half-finished narrowing turns round without a
    // jump. With the defaults it widens 3 degrees in one second; the floor on the time avoids
    // dividing by zero. The camera is fetched again after each wait and the routine ends if it is
    // gone.
    const float widest = originalFieldOfView + fovKickIncrease;
    const float rate = fovKickIncrease / std::max(fovKickTimeToIncrease, 1e-3F);
    while (Camera* lens = camera()) {
        lens->fieldOfView = std::min(widest, lens->fieldOfView + rate * time().deltaTime());
        if (lens->fieldOfView >= widest) {
            co_return;
        }
        co_await NextFrame();
    }
}

Routine FirstPersonController::FovKickDown()
{
    const float rate = fovKickIncrease / std::max(fovKickTimeToDecrease, 1e-3F);
    while (Camera* lens = camera()) {
        lens->fieldOfView = std::max(originalFieldOfView, lens->fieldOfView - rate * time().deltaTime());
        if (lens->fieldOfView <= originalFieldOfView) {
            co_return;
        }
        co_await NextFrame();
    }
}

// Along the ground under the player, so that slopes are walked rather than pushed into.
Vector3 FirstPersonController::DesiredMove() const
{
    Vector3 desired = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    const CharacterController* body = GetComponent<CharacterController>();
    const Physics* physics = scenes().services().Find<Physics>();
    if (body != nullptr && physics != nullptr) {
        const Vector3 origin = transform().position() + body->center();
        // A ball as wide as the body is cast down half its height to find the floor's normal. With
        // no hit, as in the air, the direction stays as the body faces.
        if (auto ground = physics->SphereCast(origin, body->radius(), Vec3::down, body->height() / 2.0F)) {
            desired = ProjectOnPlane(desired, ground->normal);
        }
    }
    return Normalized(desired);
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit)
{
    // Skips contact that is solely underfoot; flags that combine below with sides still push.
    if (m_CollisionFlags == CollisionBelow) {
        return;
    }
    Rigidbody* pushed = hit.rigidbody.Get();
    const CharacterController* body = hit.controller.Get();
    if (pushed == nullptr || pushed->isKinematic() || body == nullptr) {
        return;
    }
    // A tenth of the body's velocity, so 3 units per second gives an impulse of 0.3. Applying it
    // at the contact point lets an off-centre bump spin the object.
    pushed->AddForceAtPosition(body->velocity() * PushFactor, hit.point, ForceMode::Impulse);
}

void FirstPersonController::ChangeXVector(float change)
{
    // Multiplying on the right turns about the target's own, already rotated axes. The three
    // setters below replace the whole target instead, discarding any turn about the other two
    // axes.
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(change, 0.0F, 0.0F);
}

void FirstPersonController::ChangeYVector(float change)
{
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(0.0F, change, 0.0F);
}

void FirstPersonController::ChangeZVector(float change)
{
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(0.0F, 0.0F, change);
}

void FirstPersonController::SetXVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(set, 0.0F, 0.0F); }

void FirstPersonController::SetYVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(0.0F, set, 0.0F); }

void FirstPersonController::SetZVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(0.0F, 0.0F, set); }

} // namespace facility
