/*
 * Holds the player body last handed to it, replacing any earlier one, and exposes that handle as
 * its one visited field.
 */
#include "game/machinery/VYR914key.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& VYR914key::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR914key>("VYR914key");
    return type;
}

void VYR914key::VisitFields(FieldVisitor& fields) { fields.Field("Player", Player); }

void VYR914key::TakePlayerBody(GameObject* body) { Player = body; }

} // namespace facility
