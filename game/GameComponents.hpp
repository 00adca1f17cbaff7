#pragma once

namespace facility {

class ComponentRegistry;

// Adds every component type of the game, so that scenes and templates can name them.
void RegisterGameComponents(ComponentRegistry& registry);

} // namespace facility
