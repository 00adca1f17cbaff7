#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds every component type of the game, so that scenes and templates can name them. Refused when a type of
// the same name is already there.
Status RegisterGameComponents(ComponentRegistry& registry);

} // namespace facility
