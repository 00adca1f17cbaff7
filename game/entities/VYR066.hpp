#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;

// The VYR-066 entity, which follows the player body that the first spawn gives it; its rolling and notes come with the
// entity.
class VYR066 final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(VYR066)

    Handle<GameObject> player;

    void VisitFields(FieldVisitor& fields) override;

    void TakePlayerBody(GameObject* body) override;
};

} // namespace facility
