/*
 * Keeps a body's settings on the component and mirrors them into a body of the physics world,
 * which OnEnable creates and OnDisable destroys. Setters store first and push second, so values
 * set while there is no body are used when one is created. SyncPose carries the transform to the
 * body and ReadBack carries the body to the transform; both mark the same pose watch, which keeps
 * a pose from being sent back to where it came from.
 */
#include "engine/services/physics/Rigidbody.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

const ComponentType& Rigidbody::StaticType()
{
    static const ComponentType type = ComponentType::Define<Rigidbody>("Rigidbody");
    return type;
}

void Rigidbody::SetMass(float value)
{
    settings.mass = value;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool value)
{
    settings.isKinematic = value;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool value)
{
    settings.useGravity = value;
    ApplySettings();
}

void Rigidbody::SetContinuous(bool value)
{
    settings.continuous = value;
    ApplySettings();
}

void Rigidbody::FreezeAll(bool value)
{
    settings.freezePosition = value;
    settings.freezeRotation = value;
    ApplySettings();
}

void Rigidbody::VisitFields(FieldVisitor& fields)
{
    fields.Field("mass", settings.mass);
    fields.Field("drag", settings.drag);
    fields.Field("angularDrag", settings.angularDrag);
    fields.Field("useGravity", settings.useGravity);
    fields.Field("isKinematic", settings.isKinematic);
    fields.Field("continuous", settings.continuous);
    fields.Field("freezePosition", settings.freezePosition);
    fields.Field("freezeRotation", settings.freezeRotation);
}

Vector3 Rigidbody::velocity() const
{
    const PhysicsModule* module = Module();
    return module != nullptr && body ? module->physicsWorld().GetBodyState(body).velocity : Vec3::zero;
}

void Rigidbody::SetVelocity(const Vector3& value)
{
    if (PhysicsModule* module = Module(); module != nullptr && body) {
        module->physicsWorld().SetBodyVelocity(body, value);
    }
}

// Pushes at the object's origin; no centre of mass is worked out here.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    AddForceAtPosition(force, transform().position(), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    PhysicsModule* module = Module();
    if (module == nullptr || !body) {
        return;
    }
    // A transform write still waiting would leave the body at its old pose, and the world-space
    // point would then push it with the wrong lever arm.
    module->SyncTransforms();
    // A force becomes the impulse it gives over one fixed step: 50 with a step of 0.02 gives 1. An
    // impulse passes unchanged.
    const Vector3 impulse = mode == ForceMode::Force ? force * Time::fixedDeltaTime : force;
    module->physicsWorld().AddImpulseAtPosition(body, impulse, position);
}

void Rigidbody::Sleep()
{
    if (PhysicsModule* module = Module(); module != nullptr && body) {
        module->physicsWorld().SleepBody(body);
    }
}

void Rigidbody::WakeUp()
{
    if (PhysicsModule* module = Module(); module != nullptr && body) {
        module->physicsWorld().WakeBody(body);
    }
}

bool Rigidbody::IsSleeping() const
{
    const PhysicsModule* module = Module();
    return module != nullptr && body && module->physicsWorld().GetBodyState(body).sleeping;
}

void Rigidbody::SyncPose(PhysicsWorld& world)
{
    // The watch runs up to the root, so moving a parent also moves the body.
    if (!body || !poseWatch.Changed(transform())) {
        return;
    }
    poseWatch.Mark(transform());
    world.SetBodyPose(body, transform().position(), transform().rotation());
}

void Rigidbody::ReadBack(PhysicsWorld& world)
{
    // A kinematic body takes its pose from the transform, so nothing is written the other way.
    if (!body || settings.isKinematic) {
        return;
    }
    const BodyState state = world.GetBodyState(body);
    // Skipping a sleeping body spares the transform a write, and with it a newer change stamp that
    // would make the next sync look at it again.
    if (state.sleeping) {
        return;
    }
    transform().SetPosition(state.position);
    transform().SetRotation(state.rotation);
    // Marks the two writes above as known; otherwise the next SyncPose would take them for a move
    // by the game and teleport the body to its own pose.
    poseWatch.Mark(transform());
}

void Rigidbody::OnEnable()
{
    PhysicsModule* module = Module();
    if (module == nullptr || body) {
        return;
    }
    // Brings waiting transform writes into the world before the colliders are attached to the new
    // body.
    module->SyncTransforms();
    body = module->physicsWorld().CreateBody(settings, PoseWatch::WorldPose(transform()));
    // The body was created at this pose, so the next sync need not set it again.
    poseWatch.Mark(transform());
    module->Register(*this);
    // The search also finds colliders that belong to another Rigidbody further down; the check
    // leaves those alone.
    for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
        if (collider->attachedRigidbody() == this) {
            collider->AttachTo(this);
        }
    }
}

void Rigidbody::OnDisable()
{
    PhysicsModule* module = Module();
    if (module == nullptr || !body) {
        return;
    }
    // Colliders are detached while the body still exists, so none is left attached to a destroyed
    // one.
    for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
        if (collider->attachedRigidbody() == this) {
            collider->AttachTo(nullptr);
        }
    }
    module->physicsWorld().DestroyBody(body);
    module->Unregister(*this);
    // The empty id turns later calls into no-ops and lets OnEnable create a new body.
    body = {};
}

// Looked up on each call and not kept, because the module withdraws its services when it goes;
// callers check for null.
PhysicsModule* Rigidbody::Module() const { return scenes().services().Find<PhysicsModule>(); }

void Rigidbody::ApplySettings()
{
    if (PhysicsModule* module = Module(); module != nullptr && body) {
        module->physicsWorld().SetBodySettings(body, settings);
    }
}

} // namespace facility
