#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the collider, body, character controller and navigation component types, so data files can name them.
Status RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace facility
