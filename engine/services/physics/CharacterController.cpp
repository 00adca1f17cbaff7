/*
 * Moves a capsule through the physics world on request, writes the resulting position to the
 * transform and reports the colliders it met. It uses Collider's enable and destroy sequence but
 * overrides the steps that touch the world, because it is backed by a controller there. Setters
 * change `settings` and push them to the controller if one exists. Move and SyncPose share the
 * pose watch, which tells the controller's own writes from those of other code.
 */
#include "engine/services/physics/CharacterController.hpp"

#include <array>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/ControllerColliderHit.hpp"
#include "engine/services/physics/PhysicsEvents.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/physics/Rigidbody.hpp"

namespace facility {

namespace {

// The size of the buffer Move gives the world, and so the most hits one move can deliver.
constexpr std::size_t maximumHitsPerMove = 16;

} // namespace

const ComponentType& CharacterController::StaticType()
{
    static const ComponentType type = ComponentType::Define<CharacterController>("CharacterController");
    return type;
}

void CharacterController::SetRadius(float value)
{
    settings.radius = value;
    ApplySettings();
}

void CharacterController::SetHeight(float value)
{
    settings.height = value;
    ApplySettings();
}

void CharacterController::SetCenter(const Vector3& value)
{
    settings.center = value;
    ApplySettings();
}

void CharacterController::SetSlopeLimit(float value)
{
    settings.slopeLimit = value;
    ApplySettings();
}

void CharacterController::SetStepOffset(float value)
{
    settings.stepOffset = value;
    ApplySettings();
}

void CharacterController::VisitFields(FieldVisitor& fields)
{
    // Collider::VisitFields is not called, so isTrigger is not among a controller's fields.
    fields.Field("radius", settings.radius);
    fields.Field("height", settings.height);
    fields.Field("center", settings.center);
    fields.Field("slopeLimit", settings.slopeLimit);
    fields.Field("stepOffset", settings.stepOffset);
}

std::uint32_t CharacterController::Move(const Vector3& motion)
{
    PhysicsModule* module = Module();
    // An early return leaves isGrounded and velocity as the last completed move set them.
    if (module == nullptr || !controller || !isActiveAndEnabled()) {
        return CollisionNone;
    }
    // A transform written since the last move is a teleport the sweep starts from.
    module->SyncTransforms();
    PhysicsWorld& world = module->physicsWorld();
    // Local to this call, so a handler that calls Move again does not overwrite the hits still
    // being delivered.
    std::array<ControllerHit, maximumHitsPerMove> hits{};
    const Vector3 before = transform().position();
    const ControllerMoveResult result = world.Move(controller, motion, hits);
    // Read back from the world, since sliding and stepping can end somewhere other than start plus
    // `motion`.
    transform().SetPosition(world.ControllerPosition(controller));
    // Marks the new pose as known; otherwise the next SyncPose would send it back as a teleport.
    poseWatch.Mark(transform());
    grounded = result.isGrounded;
    const float deltaTime = time().deltaTime();
    // Uses the distance really covered, not `motion`: 0.1 units in a 0.02 second frame is 5 per
    // second. A frame of no length gives zero instead of a division by zero.
    velocityValue = deltaTime > 0.0F ? (transform().position() - before) / deltaTime : Vec3::zero;
    // The transform is written first, so a handler that moves the controller is not undone.
    DeliverHits(std::span(hits).first(result.hitCount));
    return result.flags;
}

void CharacterController::SyncPose(PhysicsWorld& world)
{
    if (!controller || !isActiveAndEnabled() || !poseWatch.Changed(transform())) {
        return;
    }
    poseWatch.Mark(transform());
    // Only the position is sent, so turning the object does not tilt the capsule.
    world.SetControllerPosition(controller, transform().position());
}

// Adds nothing, so the character is not part of the navigation geometry, where the base would add
// a box.
void CharacterController::AddNavGeometry(NavGeometry& /*geometry*/) const {}

ColliderShapeDesc CharacterController::ShapeDesc() const
{
    ColliderShapeDesc shape;
    shape.shape = ColliderShape::Capsule;
    shape.center = settings.center;
    shape.radius = settings.radius;
    shape.height = settings.height;
    return shape;
}

ColliderId CharacterController::CreateIn(PhysicsModule& module)
{
    // Layer and user value are filled in here because the settings must be complete before the
    // controller is created.
    settings.layer = gameObject().layer();
    settings.userValue = userValue();
    PhysicsWorld& world = module.physicsWorld();
    controller = world.CreateController(settings, transform().position());
    // Collider::OnEnable keeps this id, so the base's checks for a live collider hold for
    // controllers too.
    return world.ControllerCollider(controller);
}

void CharacterController::SetEnabledIn(PhysicsWorld& world, bool enabled)
{
    world.SetControllerEnabled(controller, enabled);
}

void CharacterController::DestroyIn(PhysicsModule& module)
{
    module.physicsWorld().DestroyController(controller);
    // Cleared so that a later Move or setter finds no controller and leaves the world alone.
    controller = {};
}

void CharacterController::ApplySettings()
{
    // Before the controller exists the values are just stored; CreateIn passes them on later.
    if (PhysicsModule* module = Module(); module != nullptr && controller) {
        settings.layer = gameObject().layer();
        module->physicsWorld().SetControllerSettings(controller, settings);
    }
}

void CharacterController::DeliverHits(std::span<const ControllerHit> hits)
{
    for (const ControllerHit& hit : hits) {
        // Resolved one hit at a time, since a handler run for an earlier hit may have destroyed
        // this collider; a value that no longer resolves is skipped.
        Collider* other = FromUserValue(hit.userValue);
        if (other == nullptr) {
            continue;
        }
        const ControllerColliderHit delivered{
            this, other, other->attachedRigidbody(), hit.point, hit.normal, hit.moveDirection, hit.moveLength};
        PhysicsEvents::ControllerHit(gameObject(), delivered);
    }
}

} // namespace facility
