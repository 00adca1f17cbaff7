#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The second checkpoint: whatever passes through it first (the player or an entity) brings the task-force squad,
// once per game; and once VYR-035 has escaped its cell, every pass wakes the offices whose room trigger has not
// rolled yet.
class checkpoint2 final : public Behaviour {
    FACILITY_COMPONENT(checkpoint2)

    // EventState of the VYR-035 cell from which it has escaped.
    static constexpr int VYR035Escaped = 2;

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void CallTheSquad();
    void WakeTheOffices();
};

} // namespace facility
