#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A VYR-049 zombie as the squad sees it: something to shoot until it is dead. Its own shambling and attacks come
// with the VYR-049 entity; until then this is all of it.
class Zombie049AI final : public Behaviour {
    FACILITY_COMPONENT(Zombie049AI)

    bool dead = false;

    void VisitFields(FieldVisitor& fields) override;

    // Killed by the squad; once only.
    void Kill();
};

} // namespace facility
