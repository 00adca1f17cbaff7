#pragma once

#include <optional>

#include "engine/core/Result.hpp"
#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// The physics of a scene: colliders, rigid bodies, character controllers, queries and trigger contacts, all in
// the game's space. Every call is made on the main thread. A collider is seen by queries as soon as it is
// created or moved; a disabled collider is gone from queries and contacts at once.
class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // Triangle meshes are shared by the colliders built on them and live as long as the last of them.
    virtual Result<PhysicsMeshId> CreateMesh(const PhysicsMeshData& data) = 0;
    virtual void DestroyMesh(PhysicsMeshId mesh) = 0;

    virtual ColliderId CreateCollider(const ColliderDesc& desc) = 0;
    virtual void DestroyCollider(ColliderId collider) = 0;
    virtual void SetColliderShape(ColliderId collider, const ColliderShapeDesc& shape) = 0;
    virtual void SetColliderPose(ColliderId collider, const PhysicsPose& pose) = 0;
    virtual void SetColliderEnabled(ColliderId collider, bool enabled) = 0;
    virtual void SetColliderTrigger(ColliderId collider, bool isTrigger) = 0;
    virtual void SetColliderLayer(ColliderId collider, int layer) = 0;
    // Attaches a collider to a body (an empty id detaches it); it then moves with the body.
    virtual void AttachCollider(ColliderId collider, BodyId body) = 0;
    // World bounds from the collider's current pose, enabled or not.
    [[nodiscard]] virtual PhysicsBounds ColliderBounds(ColliderId collider) const = 0;

    // Every layer collides with every layer until told otherwise.
    virtual void SetLayerCollision(int layerA, int layerB, bool collide) = 0;
    [[nodiscard]] virtual bool LayersCollide(int layerA, int layerB) const = 0;
    // Lasts while both colliders exist.
    virtual void IgnoreCollision(ColliderId a, ColliderId b, bool ignore) = 0;

    virtual BodyId CreateBody(const BodySettings& settings, const PhysicsPose& pose) = 0;
    virtual void DestroyBody(BodyId body) = 0;
    virtual void SetBodySettings(BodyId body, const BodySettings& settings) = 0;
    virtual void SetBodyPose(BodyId body, const Vector3& position, const Quaternion& rotation) = 0;
    virtual void SetBodyVelocity(BodyId body, const Vector3& velocity) = 0;
    virtual void AddImpulseAtPosition(BodyId body, const Vector3& impulse, const Vector3& point) = 0;
    virtual void SleepBody(BodyId body) = 0;
    virtual void WakeBody(BodyId body) = 0;
    [[nodiscard]] virtual BodyState GetBodyState(BodyId body) const = 0;

    // A character controller is an upright capsule of its own, hit by queries like any collider.
    virtual ControllerId CreateController(const ControllerSettings& settings, const Vector3& position) = 0;
    virtual void DestroyController(ControllerId controller) = 0;
    virtual void SetControllerSettings(ControllerId controller, const ControllerSettings& settings) = 0;
    virtual void SetControllerEnabled(ControllerId controller, bool enabled) = 0;
    // A teleport: takes effect at once.
    virtual void SetControllerPosition(ControllerId controller, const Vector3& position) = 0;
    [[nodiscard]] virtual Vector3 ControllerPosition(ControllerId controller) const = 0;
    [[nodiscard]] virtual bool ControllerGrounded(ControllerId controller) const = 0;
    [[nodiscard]] virtual ColliderId ControllerCollider(ControllerId controller) const = 0;
    // Sweeps and slides the capsule by `motion`; what it touched goes to `hits` in the order it met them.
    virtual ControllerMoveResult Move(ControllerId controller, const Vector3& motion,
                                      std::span<ControllerHit> hits) = 0;

    [[nodiscard]] virtual std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                                            float maxDistance, const QueryFilter& filter) const = 0;
    // Nearest first, one hit per collider.
    virtual std::size_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   const QueryFilter& filter, std::span<RaycastHit> hits) const = 0;
    [[nodiscard]] virtual std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                                             const QueryFilter& filter) const = 0;
    [[nodiscard]] virtual std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius,
                                                               const Vector3& direction, float maxDistance,
                                                               const QueryFilter& filter) const = 0;
    // Colliders touching the volume, in creation order.
    virtual std::size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                   const QueryFilter& filter, std::span<ColliderId> colliders) const = 0;
    virtual std::size_t OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                      std::span<ColliderId> colliders) const = 0;

    virtual void SetGravity(const Vector3& gravity) = 0;
    // One fixed step: bodies move, then trigger contacts are computed afresh.
    virtual void Step(float deltaTime) = 0;
    // The trigger events of the last step, ordered by trigger, then by the other collider.
    [[nodiscard]] virtual std::span<const TriggerEvent> TriggerEvents() const = 0;
};

} // namespace facility
