#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The held navigator: for now only what putting it in hand hands it, the map colour, whether it shows every room
// and whether it drains its battery; the map itself comes with the navigator.
class NAV final : public Behaviour {
    FACILITY_COMPONENT(NAV)

    Vector4 color{0.0F, 0.0F, 0.0F, 1.0F};
    bool fullMap = false;
    bool unlimitedBattery = false;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
