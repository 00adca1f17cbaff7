#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of start-up, the content registry, localisation and the template registry, so
// that scenes and templates can name them. Refused when a type of the same name is already there.
Status RegisterContentComponents(ComponentRegistry& registry);

} // namespace facility
