#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the level build: rooms, the generator, the room-entry volume and patrol point
// that every room template carries, the tunnel maze and the forest.
Status RegisterFacilityComponents(ComponentRegistry& registry);

} // namespace facility
