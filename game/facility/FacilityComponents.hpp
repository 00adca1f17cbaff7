#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the level build: rooms, the generator, and the room-entry volume and patrol point
// that every room template carries.
Status RegisterFacilityComponents(ComponentRegistry& registry);

} // namespace facility
