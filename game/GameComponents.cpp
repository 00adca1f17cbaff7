#include "game/GameComponents.hpp"

#include "game/content/ContentComponents.hpp"
#include "game/facility/FacilityComponents.hpp"
#include "game/gameflow/GameflowComponents.hpp"
#include "game/gameflow/GameflowSpineComponents.hpp"
#include "game/machinery/MachineryComponents.hpp"
#include "game/player/PlayerComponents.hpp"

namespace facility {

Status RegisterGameComponents(ComponentRegistry& registry)
{
    if (Status content = RegisterContentComponents(registry); !content) {
        return content;
    }
    if (Status gameflow = RegisterGameflowComponents(registry); !gameflow) {
        return gameflow;
    }
    if (Status spine = RegisterGameflowSpineComponents(registry); !spine) {
        return spine;
    }
    if (Status player = RegisterPlayerComponents(registry); !player) {
        return player;
    }
    if (Status machinery = RegisterMachineryComponents(registry); !machinery) {
        return machinery;
    }
    return RegisterFacilityComponents(registry);
}

} // namespace facility
