/*
 * Stores the player body it is handed, replacing an earlier one, and exposes that handle to field
 * visitors under the name "Player".
 */
#include "game/entities/VYR106RoomButton.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& VYR106RoomButton::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR106RoomButton>("VYR106RoomButton");
    return type;
}

void VYR106RoomButton::VisitFields(FieldVisitor& fields) { fields.Field("Player", Player); }

void VYR106RoomButton::TakePlayerBody(GameObject* body) { Player = body; }

} // namespace facility
