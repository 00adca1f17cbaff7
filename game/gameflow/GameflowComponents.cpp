#include "game/gameflow/GameflowComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

Status RegisterGameflowComponents(ComponentRegistry& registry) { return registry.Add<LevelObject>(); }

} // namespace facility
