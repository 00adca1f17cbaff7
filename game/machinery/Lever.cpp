#include "game/machinery/Lever.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

const ComponentType& Lever::StaticType()
{
    static const ComponentType type = ComponentType::Define<Lever>("Lever");
    return type;
}

void Lever::VisitFields(FieldVisitor& fields)
{
    fields.Field("ccont", ccont);
    fields.Field("rotationX", rotationX);
    fields.Field("maxRotation", maxRotation);
    fields.Field("minRotation", minRotation);
    fields.Field("VYR106LeverID", VYR106LeverID);
    fields.Field("vyr895", vyr895);
    fields.Field("usable", usable);
    fields.Field("Player", Player);
}

void Lever::Start() { ApplyAngle(); }

void Lever::SetAngle(float angle)
{
    rotationX = angle;
    ApplyAngle();
    if (!ccont) {
        return;
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        if (angle == maxRotation) {
            hub->RDCEnabled = false;
        } else if (angle == minRotation) {
            hub->RDCEnabled = true;
        }
    }
}

void Lever::TakePlayerBody(GameObject* body) { Player = body; }

void Lever::ApplyAngle()
{
    const Vector3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(Vector3(rotationX, angles.y, angles.z));
}

} // namespace facility
