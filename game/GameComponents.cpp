/*
 * Fills the component registry by running the subsystem lists one after another, handing the same
 * registry to each and ending at the first that fails.
 */
#include "game/GameComponents.hpp"

#include "game/content/ContentComponents.hpp"
#include "game/entities/EntityComponents.hpp"
#include "game/events/EventComponents.hpp"
#include "game/facility/FacilityComponents.hpp"
#include "game/gameflow/GameflowComponents.hpp"
#include "game/machinery/MachineryComponents.hpp"
#include "game/player/PlayerComponents.hpp"

namespace facility {

Status RegisterGameComponents(ComponentRegistry& registry)
{
    // One list per subsystem folder, each naming only the types that folder holds.
    for (const auto& add :
         {RegisterContentComponents, RegisterGameflowComponents, RegisterFacilityComponents,
          RegisterMachineryComponents, RegisterPlayerComponents, RegisterEntityComponents, RegisterEventComponents}) {
        // The failing list's status goes to the caller unchanged. Nothing is rolled back here, so
        // types added by earlier lists are not removed.
        if (Status added = add(registry); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
