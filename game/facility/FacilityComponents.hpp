#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the level build: rooms, the generator, the door spawner, the tunnel maze, the
// forest, the room shapes' options and the zone-change volume.
Status RegisterFacilityComponents(ComponentRegistry& registry);

} // namespace facility
