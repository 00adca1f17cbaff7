#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// A sphere around `center` in the object's local space; its radius grows with the largest axis of the scale.
class SphereCollider final : public Collider {
    FACILITY_COMPONENT(SphereCollider)

    [[nodiscard]] Vector3 center() const { return centerValue; }
    void SetCenter(const Vector3& value);
    [[nodiscard]] float radius() const { return radiusValue; }
    void SetRadius(float value);

    void VisitFields(FieldVisitor& fields) override;

protected:
    [[nodiscard]] ColliderShapeDesc ShapeDesc() const override;

private:
    Vector3 centerValue = Vec3::zero;
    float radiusValue = 0.5F;
};

} // namespace facility
