#pragma once

#include <cstdint>

#include "engine/core/Bounds.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/physics/PhysicsTypes.hpp"
#include "engine/services/physics/PoseWatch.hpp"

namespace facility {

struct NavGeometry;
class PhysicsModule;
class PhysicsWorld;
class Rigidbody;

// The part of an object that physics sees: queries hit it, triggers report it, bodies carry it. It enters the
// physics world when first enabled and leaves it at the end of the frame in which it is destroyed; while
// disabled, or while its object is inactive, it is gone from queries and contacts.
class Collider : public Behaviour {
public:
    // A trigger reports overlaps instead of blocking; it can be switched at run time.
    [[nodiscard]] bool isTrigger() const { return triggerFlag; }
    void SetIsTrigger(bool value);
    // World bounds from the current transform, computed even when the object is inactive.
    [[nodiscard]] Bounds bounds() const;
    // The nearest Rigidbody on this object or above it, or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    void VisitFields(FieldVisitor& fields) override;

    // Engine side.
    [[nodiscard]] ColliderId physicsId() const { return colliderId; }
    // The value the physics world hands back with hits and contacts, and the collider it names (or null).
    [[nodiscard]] std::uint64_t userValue() const;
    [[nodiscard]] static Collider* FromUserValue(std::uint64_t value);
    // Takes the transform's pose when it changed since the last time.
    virtual void SyncPose(PhysicsWorld& world);
    // Rides on `body` from now on; null makes it stand on its own again.
    void AttachTo(Rigidbody* body);
    // The triangles this collider gives a navigation build.
    virtual void AddNavGeometry(NavGeometry& geometry) const;

protected:
    // The shape in the object's local space.
    [[nodiscard]] virtual ColliderShapeDesc ShapeDesc() const = 0;
    // The local box around the shape.
    [[nodiscard]] virtual Bounds LocalBounds() const;
    // Subclasses call this when their shape changed.
    void ShapeChanged();
    // The physics of the running engine, or null in an engine without it.
    [[nodiscard]] PhysicsModule* Module() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // How the collider enters and leaves its world; a character controller is a world object of its own.
    virtual ColliderId CreateIn(PhysicsModule& module);
    virtual void SetEnabledIn(PhysicsWorld& world, bool enabled);
    virtual void DestroyIn(PhysicsModule& module);

    PoseWatch poseWatch;

private:
    [[nodiscard]] const Transform* BodyTransform() const;

    bool triggerFlag = false;
    ColliderId colliderId;
    Handle<Rigidbody> body;
};

} // namespace facility
