#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// An upright capsule that walks: Move sweeps it through the level, sliding along walls, stepping up ledges of at
// most `stepOffset` and refusing slopes steeper than `slopeLimit`. Queries and triggers see it as a collider;
// writing its transform moves it there at once.
class CharacterController final : public Collider {
    FACILITY_COMPONENT(CharacterController)

    [[nodiscard]] float radius() const { return settings.radius; }
    void SetRadius(float value);
    [[nodiscard]] float height() const { return settings.height; }
    void SetHeight(float value);
    [[nodiscard]] Vector3 center() const { return settings.center; }
    void SetCenter(const Vector3& value);
    [[nodiscard]] float slopeLimit() const { return settings.slopeLimit; }
    void SetSlopeLimit(float value);
    [[nodiscard]] float stepOffset() const { return settings.stepOffset; }
    void SetStepOffset(float value);

    void VisitFields(FieldVisitor& fields) override;

    // Moves by `motion` now and returns the sides it touched (CollisionFlags bits); OnControllerColliderHit runs
    // on this object's behaviours for each collider it met. Does nothing while disabled.
    std::uint32_t Move(const Vector3& motion);
    // Standing on something at the end of the last Move.
    [[nodiscard]] bool isGrounded() const { return grounded; }
    // The distance the last Move covered, per second of that frame.
    [[nodiscard]] Vector3 velocity() const { return velocityValue; }

    // Engine side.
    void SyncPose(PhysicsWorld& world) override;
    void AddNavGeometry(NavGeometry& geometry) const override;

protected:
    [[nodiscard]] ColliderShapeDesc ShapeDesc() const override;
    ColliderId CreateIn(PhysicsModule& module) override;
    void SetEnabledIn(PhysicsWorld& world, bool enabled) override;
    void DestroyIn(PhysicsModule& module) override;

private:
    void ApplySettings();
    void DeliverHits(std::span<const ControllerHit> hits);

    ControllerSettings settings;
    ControllerId controller;
    bool grounded = false;
    Vector3 velocityValue = Vec3::zero;
};

} // namespace facility
