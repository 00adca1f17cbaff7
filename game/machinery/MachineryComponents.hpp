#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the facility's working parts: doors and their buttons, levers, light flickers,
// the music controller and the room-entry volume that feeds it, the breach ambience and alarm, trigger-shown
// objects and the refining machine's key and knob.
Status RegisterMachineryComponents(ComponentRegistry& registry);

} // namespace facility
