/*
 * Adds four room event component types to the registry in a fixed order and returns the first
 * failure to the caller.
 */
#include "game/events/EventServiceComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/events/room035.hpp"
#include "game/events/room049.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/events/room860forest.hpp"

namespace facility {

Status RegisterEventServiceComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type :
         {&room2nuclear::StaticType(), &room035::StaticType(), &room049::StaticType(), &room860forest::StaticType()}) {
        // Types added before a failing one stay registered, since nothing here takes them out
        // again.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
