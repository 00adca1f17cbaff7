#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// The zone number of a room, kept as scene data.
class ZoneRoom final : public Behaviour {
    FACILITY_COMPONENT(ZoneRoom)

    int zone = 1;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
