#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class VYR173AI;

// Holds a reference to the VYR-173 entity for scene data; nothing reads it.
class vyr173secondScript final : public Behaviour {
    FACILITY_COMPONENT(vyr173secondScript)

    Handle<VYR173AI> vyr;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
