#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A patrol point in a room: the task-force squad and the entities that patrol walk from one to the next.
class NTFWayPoint final : public Behaviour {
    FACILITY_COMPONENT(NTFWayPoint)
};

} // namespace facility
