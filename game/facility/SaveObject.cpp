#include "game/facility/SaveObject.hpp"

#include "game/facility/RoomTemplate.hpp"

namespace facility {

const ComponentType& SaveObject::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<SaveObject>("SaveObject").Method("miniUpdate", &SaveObject::miniUpdate);
    return type;
}

void SaveObject::VisitFields(FieldVisitor& fields)
{
    fields.Field("ObjectID", ObjectID);
    fields.Field("type", type);
    fields.Field("settings", settings);
    fields.Field("rt", rt);
    fields.Field("activated", activated);
    fields.Field("gameObjects", gameObjects);
}

void SaveObject::Init() {}

void SaveObject::Run() { activated = true; }

void SaveObject::miniUpdate() {}

Routine SaveObject::wait(float time, std::string runID)
{
    co_await WaitSeconds(time);
    if (RoomTemplate* room = rt.Get()) {
        room->RunID(runID);
    }
}

void SaveObject::OnTriggerEnter(Collider& /*other*/) {}

void SaveObject::OnTriggerStay(Collider& /*other*/) {}

void SaveObject::OnTriggerExit(Collider& /*other*/) {}

} // namespace facility
