#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// The entities and the squad as the first spawn, the saved game and the console reach them.
Status RegisterEntityServiceComponents(ComponentRegistry& registry);

} // namespace facility
