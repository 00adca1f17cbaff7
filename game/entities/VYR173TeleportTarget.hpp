#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

class Transform;

// A room event's way of putting the VYR-173 entity on a given point.
class VYR173TeleportTarget final : public Behaviour {
    FACILITY_COMPONENT(VYR173TeleportTarget)

    static constexpr const char* NoPoint = "No point attached!, VYR173TeleportTarget Script";

    // Warps the first VYR-173 entity of the scene onto the point, free to move, and turns it as the point when
    // `rotate` is set. Without a point it logs and does nothing.
    void Teleport(const Transform* point, bool rotate);
};

} // namespace facility
