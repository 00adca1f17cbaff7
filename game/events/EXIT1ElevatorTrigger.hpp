#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class EXIT1;

// The arrival volume at the top of the Gate B elevator. The player's arrival takes over the run's warhead and
// VYR-173 states, tears the facility down to the Gate B area, decides whether the VYR-173 figure waits at the gate
// and removes the volume. Its own sound source plays the arrival music.
class EXIT1ElevatorTrigger final : public Behaviour {
    FACILITY_COMPONENT(EXIT1ElevatorTrigger)

    Handle<EXIT1> eventObject;

    static constexpr float FarClip = 150.0F;
    static constexpr float FogEnd = 350.0F;
    // A free VYR-173 waits at the gate on draws above this, 3 in 10.
    static constexpr int TrapOutcomes = 10;
    static constexpr int HiddenUpTo = 6;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Arrive(GameObject& player);
    void TakeOverTheRun(EXIT1& finale) const;
    void RollTheTrap(EXIT1& finale) const;
};

} // namespace facility
