#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the game start: the hand-over record, the difficulty, the hub, the loading screen
// and the first spawn.
Status RegisterGameflowSpineComponents(ComponentRegistry& registry);

} // namespace facility
