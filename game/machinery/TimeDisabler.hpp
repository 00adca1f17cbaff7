#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Takes a VYR-173 relocation point out of use for a while: its tag is cleared for 30 s, so the entity no longer
// finds it among the points tagged "VYR173Teleport". Starting it again while it runs does not extend it.
class TimeDisabler final : public Behaviour {
    FACILITY_COMPONENT(TimeDisabler)

    static constexpr double OutOfUse = 30.0;
    static constexpr const char* PointTag = "VYR173Teleport";

    bool disabled = false;

    void VisitFields(FieldVisitor& fields) override;

    void StartTimer();
    void PutBack();
};

} // namespace facility
