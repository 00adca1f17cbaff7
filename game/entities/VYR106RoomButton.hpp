#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;

// The VYR-106 containment room's button, which needs the player body (given by the first spawn and the restore).
class VYR106RoomButton final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(VYR106RoomButton)

    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    void TakePlayerBody(GameObject* body) override;
};

} // namespace facility
