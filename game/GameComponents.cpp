#include "game/GameComponents.hpp"

#include "game/content/ContentComponents.hpp"
#include "game/gameflow/GameflowComponents.hpp"

namespace facility {

Status RegisterGameComponents(ComponentRegistry& registry)
{
    if (Status content = RegisterContentComponents(registry); !content) {
        return content;
    }
    return RegisterGameflowComponents(registry);
}

} // namespace facility
