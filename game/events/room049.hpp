#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
class Lever;

// The VYR-049 chamber (its room is tagged "room049"): a generator lever brings the lights and doors back, an
// elevator-power lever with the generator powers the elevators. Its visit, fades and execution scene come with
// the room event.
class room049 final : public Behaviour {
    FACILITY_COMPONENT(room049)

    bool first = false;
    bool generatorsEnabled = false;
    bool elevatorsPowerEnabled = false;
    bool vyr049Spawned = false;
    Handle<Lever> generatorLever;
    Handle<Lever> elevatorsPowerLever;
    Handle<GameObject> Lights;

    void VisitFields(FieldVisitor& fields) override;

    // The saved game's way back in: both levers set without a pull, the lights shown with the generator, and
    // both flags read again from the levers. The lights' flares and shades and the doors' power come with the
    // room event.
    void setLevers(bool generator, bool elevators);
    // A pull of one of the chamber's levers; what the levers switch comes with the room event.
    void useLever();
};

} // namespace facility
