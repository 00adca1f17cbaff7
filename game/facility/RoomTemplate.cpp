#include "game/facility/RoomTemplate.hpp"

#include "engine/core/Log.hpp"
#include "game/facility/SaveObject.hpp"

namespace facility {

const ComponentType& RoomTemplate::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomTemplate>("RoomTemplate");
    return type;
}

void RoomTemplate::VisitFields(FieldVisitor& fields) { fields.Field("objects", objects); }

void RoomTemplate::RunID(const std::string& objectID)
{
    // A run may destroy objects or run further ids; the list itself is never changed while it is walked.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SaveObject* object = objects[i].Get();
        if (object != nullptr && object->ObjectID == objectID) {
            object->Run();
        }
    }
}

} // namespace facility
