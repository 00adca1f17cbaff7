#include "game/GameComponents.hpp"

#include "game/content/ContentComponents.hpp"
#include "game/entities/EntityServiceComponents.hpp"
#include "game/events/EventServiceComponents.hpp"
#include "game/facility/FacilityComponents.hpp"
#include "game/gameflow/GameflowComponents.hpp"
#include "game/gameflow/GameflowSpineComponents.hpp"
#include "game/machinery/MachineryComponents.hpp"
#include "game/machinery/MachineryServiceComponents.hpp"
#include "game/player/PlayerComponents.hpp"

namespace facility {

Status RegisterGameComponents(ComponentRegistry& registry)
{
    for (const auto& add :
         {RegisterContentComponents, RegisterGameflowComponents, RegisterGameflowSpineComponents,
          RegisterPlayerComponents, RegisterFacilityComponents, RegisterMachineryComponents,
          RegisterMachineryServiceComponents, RegisterEntityServiceComponents, RegisterEventServiceComponents}) {
        if (Status added = add(registry); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
