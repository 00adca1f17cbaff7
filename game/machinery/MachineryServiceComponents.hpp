#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// The working parts of the facility that the game start, the hub and the saved game reach: levers, light flickers, the
// music controller, the breach ambience and alarm, trigger-shown objects and the refining machine's key and knob.
Status RegisterMachineryServiceComponents(ComponentRegistry& registry);

} // namespace facility
