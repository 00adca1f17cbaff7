/*
 * Registers the component type once and hands its gas counter and two walk flags to the field
 * visitor by name.
 */
#include "game/events/room035.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& room035::StaticType()
{
    static const ComponentType type = ComponentType::Define<room035>("room035");
    return type;
}

void room035::VisitFields(FieldVisitor& fields)
{
    fields.Field("gasTimes", gasTimes);
    fields.Field("walk", walk);
    fields.Field("walk2", walk2);
}

} // namespace facility
