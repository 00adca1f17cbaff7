#include "game/machinery/MachineryComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"

namespace facility {

Status RegisterMachineryComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type : {&DoorScript::StaticType(), &testhand::StaticType(), &DoorSpawner::StaticType()}) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
