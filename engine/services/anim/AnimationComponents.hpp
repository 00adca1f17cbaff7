#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds Animation and Animator, so data files can name them.
Status RegisterAnimationComponents(ComponentRegistry& registry);

} // namespace facility
