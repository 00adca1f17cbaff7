#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// A box around `center` in the object's local space, `size` across, scaled with the object.
class BoxCollider final : public Collider {
    FACILITY_COMPONENT(BoxCollider)

    [[nodiscard]] Vector3 center() const { return centerValue; }
    void SetCenter(const Vector3& value);
    [[nodiscard]] Vector3 size() const { return sizeValue; }
    void SetSize(const Vector3& value);

    void VisitFields(FieldVisitor& fields) override;

protected:
    [[nodiscard]] ColliderShapeDesc ShapeDesc() const override;

private:
    Vector3 centerValue = Vec3::zero;
    Vector3 sizeValue = Vec3::one;
};

} // namespace facility
