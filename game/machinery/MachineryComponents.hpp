#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the facility's doors and their buttons, and the door spawner of level building.
Status RegisterMachineryComponents(ComponentRegistry& registry);

} // namespace facility
