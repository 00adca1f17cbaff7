#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of the entities, the squad, its announcements and patrol points, and the people of
// the facility.
Status RegisterEntityComponents(ComponentRegistry& registry);

} // namespace facility
