/*
 * Defines the NAV component type once, on first use, and declares its settings by name to
 * whichever FieldVisitor is passed in.
 */
#include "game/player/NAV.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& NAV::StaticType()
{
    static const ComponentType type = ComponentType::Define<NAV>("NAV");
    return type;
}

void NAV::VisitFields(FieldVisitor& fields)
{
    fields.Field("color", color);
    fields.Field("fullMap", fullMap);
    fields.Field("unlimitedBattery", unlimitedBattery);
}

} // namespace facility
