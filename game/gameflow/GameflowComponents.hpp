#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of menus, game lifecycle and saving, so templates and scenes can name them.
Status RegisterGameflowComponents(ComponentRegistry& registry);

} // namespace facility
