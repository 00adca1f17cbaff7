/*
 * Keeps the player body handed to it, replacing an earlier one, and exposes the handle as a field
 * for visitors.
 */
#include "game/entities/VYR066.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& VYR066::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR066>("VYR066");
    return type;
}

void VYR066::VisitFields(FieldVisitor& fields) { fields.Field("player", player); }

void VYR066::TakePlayerBody(GameObject* body) { player = body; }

} // namespace facility
