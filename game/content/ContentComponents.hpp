#pragma once

namespace facility {

class ComponentRegistry;

// Adds the component types of start-up, the content registry, localisation and the template registry, so
// that scenes and templates can name them.
void RegisterContentComponents(ComponentRegistry& registry);

} // namespace facility
