#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;

// The refining machine's knob. It keeps the player body, which the first spawn and the restore give it.
class VYR914knob final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(VYR914knob)

    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    void TakePlayerBody(GameObject* body) override;
};

} // namespace facility
