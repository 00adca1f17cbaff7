/*
 * Registers the component type and exposes the room's zone number as the field "zone".
 */
#include "game/facility/ZoneRoom.hpp"

namespace facility {

const ComponentType& ZoneRoom::StaticType()
{
    static const ComponentType type = ComponentType::Define<ZoneRoom>("ZoneRoom");
    return type;
}

void ZoneRoom::VisitFields(FieldVisitor& fields) { fields.Field("zone", zone); }

} // namespace facility
