#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A marker of the random-walk layout's scenes; it does nothing.
class RoomSpawner final : public Behaviour {
    FACILITY_COMPONENT(RoomSpawner)
};

} // namespace facility
