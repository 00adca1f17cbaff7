/*
 * Turns its object a little every frame at a rate per axis, worked out as x, y and z times a
 * common speed.
 */
#include "game/machinery/RotateObject.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

const ComponentType& RotateObject::StaticType()
{
    static const ComponentType type = ComponentType::Define<RotateObject>("RotateObject");
    return type;
}

void RotateObject::VisitFields(FieldVisitor& fields)
{
    fields.Field("x", x);
    fields.Field("y", y);
    fields.Field("z", z);
    fields.Field("speed", speed);
    fields.Field("rot1", rot1);
    fields.Field("rot2", rot2);
    fields.Field("rot3", rot3);
}

void RotateObject::Start() { TakeRates(); }

void RotateObject::Update()
{
    // Worked out afresh each frame, so a change to x, y, z or speed counts at once, and values put
    // directly into rot1, rot2 or rot3 are overwritten.
    TakeRates();
    // Scaling by the frame time makes the rates per second: y = 1 and speed = 30 turn it by 0.6 in
    // a frame of 0.02 s.
    transform().Rotate(Vector3(rot1, rot2, rot3) * time().deltaTime());
}

void RotateObject::TakeRates()
{
    rot1 = x * speed;
    rot2 = y * speed;
    rot3 = z * speed;
}

} // namespace facility
