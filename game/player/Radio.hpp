#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class CellScript;

// The held radio: for now only what putting it in hand hands it, its slot (whose battery it drains) and whether
// it drains at all; the channels and their sounds come with the radio itself.
class Radio final : public Behaviour {
    FACILITY_COMPONENT(Radio)

    Handle<CellScript> cs;
    bool unlimitedBattery = false;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
