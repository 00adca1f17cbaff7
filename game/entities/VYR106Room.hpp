#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Lever;

// The VYR-106 containment room: its magnet and sound levers, whose angles the saved game keeps, and whether the
// player may no longer run there. The femur breaker and the recall come with the room itself.
class VYR106Room final : public Behaviour {
    FACILITY_COMPONENT(VYR106Room)

    Handle<Lever> magnet;
    Handle<Lever> sound;
    bool cantrun = false;

    void VisitFields(FieldVisitor& fields) override;

    // A pull of one of the room's levers, with the lever's id (0 the magnet lever); the magnets and the lure's
    // sound come with the room itself.
    void UseLever(int leverId);
};

} // namespace facility
