/*
 * Registers the component type and shows its single field to the visitor; it runs no per-frame
 * code.
 */
#include "game/entities/NPC.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& NPC::StaticType()
{
    static const ComponentType type = ComponentType::Define<NPC>("NPC");
    return type;
}

void NPC::VisitFields(FieldVisitor& fields) { fields.Field("NPCName", NPCName); }

} // namespace facility
