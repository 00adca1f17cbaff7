#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The VYR-035 cell (its room is tagged "room035"): how often the gas ran and how far the entity's host walked,
// which the saved game keeps. The cell's scenes come with the room event.
class room035 final : public Behaviour {
    FACILITY_COMPONENT(room035)

    int gasTimes = 0;
    bool walk = false;
    bool walk2 = false;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
