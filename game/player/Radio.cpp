/*
 * Defines the Radio component type on first use and declares its two settings by name, so a
 * FieldVisitor can reach them.
 */
#include "game/player/Radio.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/player/CellScript.hpp"

namespace facility {

const ComponentType& Radio::StaticType()
{
    static const ComponentType type = ComponentType::Define<Radio>("Radio");
    return type;
}

void Radio::VisitFields(FieldVisitor& fields)
{
    fields.Field("cs", cs);
    fields.Field("unlimitedBattery", unlimitedBattery);
}

} // namespace facility
