/*
 * Registers the tunnel maze type and then the forest type, returning the first failure at once, so
 * a type after the failed one is not added.
 */
#include "game/facility/LevelExtrasComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/MTGenerator.hpp"

namespace facility {

Status RegisterLevelExtrasComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type : {&MTGenerator::StaticType(), &ForestGenerator::StaticType()}) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
