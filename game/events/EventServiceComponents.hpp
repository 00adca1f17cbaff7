#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// The room events that the saved game, the console and the forest reach: the warhead room, the VYR-035 cell,
// the VYR-049 chamber and the forest monster's arrival.
Status RegisterEventServiceComponents(ComponentRegistry& registry);

} // namespace facility
