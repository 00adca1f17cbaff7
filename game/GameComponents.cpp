#include "game/GameComponents.hpp"

#include "game/content/ContentComponents.hpp"

namespace facility {

void RegisterGameComponents(ComponentRegistry& registry) { RegisterContentComponents(registry); }

} // namespace facility
