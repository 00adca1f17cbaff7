#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// One member of the task-force squad (its object is tagged "MTF1"). Its switched-on state is saved as
// `activated`; the squad template is authored with every member switched off. How a member patrols, boxes the
// VYR-173 entity and shoots comes with the squad itself.
class NTFAI_improved final : public Behaviour {
    FACILITY_COMPONENT(NTFAI_improved)

    int number = 0; // the member's index; the restore numbers the members in the order of the save
    bool vyr173Detected = false;
    bool vyr173OnMe = false;
    bool vyr173Captured = false;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
