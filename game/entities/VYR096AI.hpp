#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The VYR-096 entity: triggered by a look at its face, it then runs at the player. Both flags travel in the
// saved game.
class VYR096AI final : public Behaviour {
    FACILITY_COMPONENT(VYR096AI)

    bool angeredBool = false;
    bool runBool = false;

    void VisitFields(FieldVisitor& fields) override;

    // Running sets `runBool`; angered without running sets `angeredBool`; neither does nothing. The animations,
    // the sounds and the run 29 s after a trigger come with the entity.
    void ChangeState(bool angered, bool run);
};

} // namespace facility
