#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// The room events whose state the saved game keeps and restores: the warhead room, the VYR-035 cell and the VYR-049
// chamber.
Status RegisterEventServiceComponents(ComponentRegistry& registry);

} // namespace facility
