#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Lever;

// The warhead room: two levers arm the alpha and the omega warheads. The flags follow the levers, re-read 5 s
// after the room starts and every 10 s after that; Gate B reads the alpha flag.
class room2nuclear final : public Behaviour {
    FACILITY_COMPONENT(room2nuclear)

    bool AWEnabled = false;
    bool OWEnabled = false;
    Handle<Lever> AWLever; // 90 armed, -90 not armed
    Handle<Lever> OWLever;

    void VisitFields(FieldVisitor& fields) override;

    // A lever at exactly 90 arms its warheads, at exactly -90 disarms them; any other angle leaves the flag.
    void Check();
    // Puts both levers, without a pull, and both flags to the given states.
    void ChangeState(bool AW, bool OW);

protected:
    void Start() override;
};

} // namespace facility
