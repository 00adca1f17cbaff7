/*
 * Ties a collider component to its counterpart in the physics world. The first enable creates and
 * registers it, later disables and enables only switch it, and destruction removes it. Subclasses
 * describe their form through ShapeDesc and may replace the creating, switching and destroying
 * steps. `colliderId` tells whether the counterpart exists, and the pose watch limits pose updates
 * to transforms that changed. Without a PhysicsModule, changes stay in the component.
 */
#include "engine/services/physics/Collider.hpp"

#include <algorithm>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavGeometry.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/physics/Rigidbody.hpp"

namespace facility {

void Collider::SetIsTrigger(bool value)
{
    triggerFlag = value;
    if (PhysicsModule* module = Module(); module != nullptr && colliderId) {
        module->physicsWorld().SetColliderTrigger(colliderId, value);
    }
}

Bounds Collider::bounds() const
{
    const Bounds local = LocalBounds();
    const Matrix4 toWorld = transform().localToWorldMatrix();
    Bounds world;
    // The bits of i pick a corner, so 5 takes max x, min y and max z. All eight are needed because
    // rotation can make any of them the outermost: a unit box turned 45 degrees about y spans
    // about 1.41 in x and z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) != 0 ? local.max.x : local.min.x, (i & 2) != 0 ? local.max.y : local.min.y,
                             (i & 4) != 0 ? local.max.z : local.min.z};
        const Vector3 point(toWorld * Vector4(corner, 1.0F));
        // The first corner starts the box; otherwise the initial value of `world` would be
        // included in it.
        world.min = i == 0 ? point : glm::min(world.min, point);
        world.max = i == 0 ? point : glm::max(world.max, point);
    }
    return world;
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::VisitFields(FieldVisitor& fields) { fields.Field("isTrigger", triggerFlag); }

std::uint64_t Collider::userValue() const
{
    const HandleId handle = handleId();
    // Index 3 with generation 2 packs to 0x0000000300000002; FromUserValue splits it the same way.
    return (std::uint64_t{handle.index} << 32U) | handle.generation;
}

Collider* Collider::FromUserValue(std::uint64_t value)
{
    const HandleId handle{static_cast<std::uint32_t>(value >> 32U), static_cast<std::uint32_t>(value)};
    // Null when the handle resolves to nothing or to something that is not a Collider.
    return dynamic_cast<Collider*>(HandleTarget::Resolve(handle));
}

void Collider::SyncPose(PhysicsWorld& world)
{
    if (!colliderId || !isActiveAndEnabled()) {
        return;
    }
    // Changed and Mark must get the same limit, or the mark would not match the next comparison.
    const Transform* stopAt = BodyTransform();
    if (!poseWatch.Changed(transform(), stopAt)) {
        return;
    }
    poseWatch.Mark(transform(), stopAt);
    world.SetColliderPose(colliderId, PoseWatch::WorldPose(transform()));
}

void Collider::AttachTo(Rigidbody* rigidbody)
{
    PhysicsModule* module = Module();
    if (module == nullptr || !colliderId) {
        return;
    }
    // Pending transform writes go to the world first, so that the collider is attached at current
    // poses.
    module->SyncTransforms();
    // Set before the Mark below, which reads it through BodyTransform.
    body = rigidbody;
    // A null rigidbody passes an empty id, which leaves the collider without a body.
    module->physicsWorld().AttachCollider(colliderId, rigidbody != nullptr ? rigidbody->bodyId() : BodyId{});
    poseWatch.Mark(transform(), BodyTransform());
}

void Collider::AddNavGeometry(NavGeometry& geometry) const
{
    const Bounds local = LocalBounds();
    // Whatever the shape, its local bounds go in as a rotated box. The absolute value handles
    // mirrored objects: size 2 at scale -3 gives 6, not -6.
    geometry.AddBox(transform().TransformPoint(local.Center()), glm::abs(local.Size() * transform().lossyScale()),
                    transform().rotation());
}

Bounds Collider::LocalBounds() const
{
    const ColliderShapeDesc shape = ShapeDesc();
    const float diameter = shape.radius * 2.0F;
    switch (shape.shape) {
    case ColliderShape::Box:
        return {shape.center, shape.size};
    case ColliderShape::Sphere:
        return {shape.center, Vector3(diameter)};
    case ColliderShape::Capsule: {
        Vector3 size(diameter);
        // The clamp keeps the index inside the vector. Radius 0.5, height 2 and direction 1 give
        // (1, 2, 1); a height below the diameter counts as the diameter.
        size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, diameter);
        return {shape.center, size};
    }
    // Mesh shapes get bounds of zero size at their centre here.
    case ColliderShape::Mesh:
    case ColliderShape::ConvexMesh:
        break;
    }
    return {shape.center, Vec3::zero};
}

void Collider::ShapeChanged()
{
    // With no collider yet there is nothing to update; CreateIn asks for the shape when it makes
    // one.
    if (PhysicsModule* module = Module(); module != nullptr && colliderId) {
        module->physicsWorld().SetColliderShape(colliderId, ShapeDesc());
    }
}

PhysicsModule* Collider::Module() const { return scenes().services().Find<PhysicsModule>(); }

void Collider::OnEnable()
{
    PhysicsModule* module = Module();
    if (module == nullptr) {
        return;
    }
    if (colliderId) {
        SetEnabledIn(module->physicsWorld(), true);
        // SyncPose skips disabled colliders, so the world's pose may be out of date; the watch is
        // reset to have the current one sent.
        poseWatch.Reset();
        SyncPose(module->physicsWorld());
        return;
    }
    colliderId = CreateIn(*module);
    module->Register(*this);
    // The collider was just created at this pose, so it need not be sent again.
    poseWatch.Mark(transform());
    // A body without an id cannot be attached to yet; the collider then stays unattached until
    // AttachTo is called.
    if (Rigidbody* rigidbody = attachedRigidbody(); rigidbody != nullptr && rigidbody->bodyId()) {
        AttachTo(rigidbody);
    }
}

void Collider::OnDisable()
{
    if (PhysicsModule* module = Module(); module != nullptr && colliderId) {
        // The collider stays in the world with its id, which the next OnEnable uses to switch it
        // back on.
        SetEnabledIn(module->physicsWorld(), false);
    }
}

void Collider::OnDestroy()
{
    PhysicsModule* module = Module();
    if (module == nullptr || !colliderId) {
        return;
    }
    // Must come before the id is cleared, since DestroyIn uses it.
    DestroyIn(*module);
    module->Unregister(*this);
    colliderId = {};
}

ColliderId Collider::CreateIn(PhysicsModule& module)
{
    ColliderDesc desc;
    desc.shape = ShapeDesc();
    desc.pose = PoseWatch::WorldPose(transform());
    desc.layer = gameObject().layer();
    desc.isTrigger = triggerFlag;
    desc.userValue = userValue();
    return module.physicsWorld().CreateCollider(desc);
}

void Collider::SetEnabledIn(PhysicsWorld& world, bool enabled) { world.SetColliderEnabled(colliderId, enabled); }

void Collider::DestroyIn(PhysicsModule& module) { module.physicsWorld().DestroyCollider(colliderId); }

const Transform* Collider::BodyTransform() const
{
    const Rigidbody* rigidbody = body.Get();
    return rigidbody != nullptr ? &rigidbody->transform() : nullptr;
}

} // namespace facility
