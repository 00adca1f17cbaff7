/*
 * Registers the room's component type and exposes its two lever handles and the `cantrun` flag to
 * field visitors, under the names given here.
 */
#include "game/entities/VYR106Room.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/machinery/Lever.hpp"

namespace facility {

const ComponentType& VYR106Room::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR106Room>("VYR106Room");
    return type;
}

void VYR106Room::VisitFields(FieldVisitor& fields)
{
    fields.Field("magnet", magnet);
    fields.Field("sound", sound);
    fields.Field("cantrun", cantrun);
}

void VYR106Room::UseLever(int /*leverId*/) {}

} // namespace facility
