#include "game/machinery/AmbienceRoom.hpp"

#include "engine/scene/GameObject.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

const ComponentType& AmbienceRoom::StaticType()
{
    static const ComponentType type = ComponentType::Define<AmbienceRoom>("AmbienceRoom");
    return type;
}

void AmbienceRoom::VisitFields(FieldVisitor& fields)
{
    fields.Field("roomName", roomName);
    fields.Field("zone", zone);
    fields.Field("sound", sound);
    fields.Field("notCountAsRoom", notCountAsRoom);
    fields.Field("lo", lo);
}

void AmbienceRoom::Start()
{
    if (GetComponent<RoomSHOpt>() == nullptr) {
        gameObject().AddComponent<RoomSHOpt>();
    }
}

} // namespace facility
