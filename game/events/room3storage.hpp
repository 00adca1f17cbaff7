#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The storage room's event (its room is tagged "room3storage"). Its lever asks it to open the storage door; the
// door itself comes with the room event.
class room3storage final : public Behaviour {
    FACILITY_COMPONENT(room3storage)

    // The room's lever was pulled.
    void OpenDoor();
};

} // namespace facility
