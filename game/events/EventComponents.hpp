#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the room events: the room trigger, the two checkpoints, the warhead, server,
// lockdown and storage rooms, the VYR-035 cell, the VYR-049 chamber and the forest monster's arrival.
Status RegisterEventComponents(ComponentRegistry& registry);

} // namespace facility
