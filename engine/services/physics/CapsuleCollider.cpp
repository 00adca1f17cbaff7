/*
 * Supplies the capsule shape to Collider, which creates and updates it in the physics world. Each
 * setter stores one value and then has ShapeChanged send the whole description again.
 */
#include "engine/services/physics/CapsuleCollider.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& CapsuleCollider::StaticType()
{
    static const ComponentType type = ComponentType::Define<CapsuleCollider>("CapsuleCollider");
    return type;
}

void CapsuleCollider::SetCenter(const Vector3& value)
{
    centerValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value)
{
    radiusValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value)
{
    // Stored as given; Collider::LocalBounds measures at least the diameter, so radius 0.5 with
    // height 0.6 counts as 1.0 long.
    heightValue = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value)
{
    // Not checked here; Collider::LocalBounds clamps it to 0 to 2, so 5 is measured along z.
    directionValue = value;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& fields)
{
    Collider::VisitFields(fields);
    fields.Field("center", centerValue);
    fields.Field("radius", radiusValue);
    fields.Field("height", heightValue);
    fields.Field("direction", directionValue);
}

ColliderShapeDesc CapsuleCollider::ShapeDesc() const
{
    ColliderShapeDesc shape;
    shape.shape = ColliderShape::Capsule;
    shape.center = centerValue;
    shape.radius = radiusValue;
    shape.height = heightValue;
    shape.direction = directionValue;
    return shape;
}

} // namespace facility
