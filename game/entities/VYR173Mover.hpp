#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The VYR-173 entity's steering on its character controller. Others switch it off to hold the entity; the
// steering itself comes with the entity.
class VYR173Mover final : public Behaviour {
    FACILITY_COMPONENT(VYR173Mover)

    // The target it slides toward; none means stand still.
    Handle<Transform> Destino;
};

} // namespace facility
