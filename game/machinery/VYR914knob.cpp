/*
 * Keeps a handle to the player body it was last given; a new body replaces the old, and nothing
 * else happens here.
 */
#include "game/machinery/VYR914knob.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& VYR914knob::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR914knob>("VYR914knob");
    return type;
}

void VYR914knob::VisitFields(FieldVisitor& fields) { fields.Field("Player", Player); }

void VYR914knob::TakePlayerBody(GameObject* body) { Player = body; }

} // namespace facility
