/*
 * Holds a sphere's centre and radius and turns them into the shape description that colliders
 * share. Setters store the value before they report the change, so a description made in response
 * already has it.
 */
#include "engine/services/physics/SphereCollider.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& SphereCollider::StaticType()
{
    static const ComponentType type = ComponentType::Define<SphereCollider>("SphereCollider");
    return type;
}

void SphereCollider::SetCenter(const Vector3& value)
{
    centerValue = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value)
{
    radiusValue = value;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& fields)
{
    Collider::VisitFields(fields);
    fields.Field("center", centerValue);
    fields.Field("radius", radiusValue);
}

ColliderShapeDesc SphereCollider::ShapeDesc() const
{
    // The box, capsule and mesh members keep their defaults.
    ColliderShapeDesc shape;
    shape.shape = ColliderShape::Sphere;
    shape.center = centerValue;
    shape.radius = radiusValue;
    return shape;
}

} // namespace facility
