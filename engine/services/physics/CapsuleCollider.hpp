#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// A capsule around `center`, `height` from end to end along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
    FACILITY_COMPONENT(CapsuleCollider)

    [[nodiscard]] Vector3 center() const { return centerValue; }
    void SetCenter(const Vector3& value);
    [[nodiscard]] float radius() const { return radiusValue; }
    void SetRadius(float value);
    [[nodiscard]] float height() const { return heightValue; }
    void SetHeight(float value);
    [[nodiscard]] int direction() const { return directionValue; }
    void SetDirection(int value);

    void VisitFields(FieldVisitor& fields) override;

protected:
    [[nodiscard]] ColliderShapeDesc ShapeDesc() const override;

private:
    Vector3 centerValue = Vec3::zero;
    float radiusValue = 0.5F;
    float heightValue = 2.0F;
    int directionValue = 1;
};

} // namespace facility
