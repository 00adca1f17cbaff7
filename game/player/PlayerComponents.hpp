#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the player: vitals, meters, movement, camera motion and view effects.
Status RegisterPlayerComponents(ComponentRegistry& registry);

} // namespace facility
