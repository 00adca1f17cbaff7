#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The server room's event (its room is tagged "room2servers"). A pull of one of its levers reaches it; what the
// levers switch comes with the room event.
class room2servers final : public Behaviour {
    FACILITY_COMPONENT(room2servers)

    // A pull of the room's lever.
    void UseLever();
};

} // namespace facility
