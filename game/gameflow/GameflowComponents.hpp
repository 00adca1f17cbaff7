#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the component types of gameflow: the menus' preferences, the game hub, the room templates, the loading
// screen and the game start, the first spawn, the networked player and the saved-game marker of level objects.
Status RegisterGameflowComponents(ComponentRegistry& registry);

} // namespace facility
