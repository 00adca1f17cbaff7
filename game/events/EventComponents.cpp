/*
 * Hands the event component types to the registry in one call, so that the registry knows them.
 * Each StaticType supplies the description, and a new event component has to be added to the list
 * here.
 */
#include "game/events/EventComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/events/Apache.hpp"
#include "game/events/EXIT1.hpp"
#include "game/events/EXIT1ElevatorTrigger.hpp"
#include "game/events/EXIT1Trigger.hpp"
#include "game/events/Events.hpp"
#include "game/events/checkpoint1.hpp"
#include "game/events/checkpoint2.hpp"
#include "game/events/room035.hpp"
#include "game/events/room049.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/events/room2servers.hpp"
#include "game/events/room2sl.hpp"
#include "game/events/room3storage.hpp"
#include "game/events/room860forest.hpp"

namespace facility {

// Stops at the first type the registry refuses and returns that status. Types added before it are
// not taken back, so a failure on the third leaves the first two registered.
Status RegisterEventComponents(ComponentRegistry& registry)
{
    const ComponentType* types[] = {
        &room2nuclear::StaticType(),         &room035::StaticType(),      &room049::StaticType(),
        &room860forest::StaticType(),        &room2servers::StaticType(), &room2sl::StaticType(),
        &room3storage::StaticType(),         &Events::StaticType(),       &checkpoint1::StaticType(),
        &checkpoint2::StaticType(),          &EXIT1::StaticType(),        &EXIT1Trigger::StaticType(),
        &EXIT1ElevatorTrigger::StaticType(), &Apache::StaticType(),
    };
    for (const ComponentType* type : types) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
