#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the level's extras: the tunnel maze, the forest, room culling and the zone
// borders.
Status RegisterLevelExtrasComponents(ComponentRegistry& registry);

} // namespace facility
