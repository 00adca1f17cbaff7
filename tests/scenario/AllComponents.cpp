#include "tests/scenario/AllComponents.hpp"

#include "engine/app/EngineModules.hpp"
#include "game/GameComponents.hpp"

namespace facility {

bool RegisterAllComponents(ComponentRegistry& registry)
{
    return RegisterEngineComponents(registry) && RegisterGameComponents(registry);
}

} // namespace facility
