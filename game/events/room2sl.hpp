#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The light-zone lockdown room's event (its room is tagged "room2sl"). A pull of its lever reaches it; lifting the
// lockdown and the VYR-049 release come with the room event.
class room2sl final : public Behaviour {
    FACILITY_COMPONENT(room2sl)

    // A pull of the room's lever.
    void UseLever();
};

} // namespace facility
