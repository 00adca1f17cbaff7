#pragma once

namespace facility {

class ComponentRegistry;

// Adds every component type of the engine and the game, so the built-in content loads; false when one is refused.
// A header of its own so that tests can use game components whose headers clash with the engine modules' ones.
bool RegisterAllComponents(ComponentRegistry& registry);

} // namespace facility
