#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Marks an item that a new game places at the start; a restored game removes them, since its saved items stand in.
class StartItems final : public Behaviour {
    FACILITY_COMPONENT(StartItems)

    void Delete();
};

} // namespace facility
