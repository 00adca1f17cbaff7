/*
 * Supplies the box shape to Collider, which does the work in the physics world. A setter stores
 * its value and calls ShapeChanged, which rebuilds the description through ShapeDesc.
 */
#include "engine/services/physics/BoxCollider.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& BoxCollider::StaticType()
{
    static const ComponentType type = ComponentType::Define<BoxCollider>("BoxCollider");
    return type;
}

void BoxCollider::SetCenter(const Vector3& value)
{
    centerValue = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value)
{
    sizeValue = value;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& fields)
{
    // The members are visited directly, not through the setters, so ShapeChanged does not run
    // here.
    Collider::VisitFields(fields);
    fields.Field("center", centerValue);
    fields.Field("size", sizeValue);
}

ColliderShapeDesc BoxCollider::ShapeDesc() const
{
    ColliderShapeDesc shape;
    shape.shape = ColliderShape::Box;
    shape.center = centerValue;
    shape.size = sizeValue;
    return shape;
}

} // namespace facility
