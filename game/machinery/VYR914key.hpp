#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;

// The refining machine's key. It keeps the player body, which the first spawn and the restore give it.
class VYR914key final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(VYR914key)

    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    void TakePlayerBody(GameObject* body) override;
};

} // namespace facility
