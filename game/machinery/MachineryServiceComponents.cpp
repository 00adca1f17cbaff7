/*
 * Registers a smaller set of machinery types, all of them also listed in
 * RegisterMachineryComponents, without pulling in the headers for doors, buttons or elevators.
 */
#include "game/machinery/MachineryServiceComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/LightFlares.hpp"
#include "game/machinery/StartBreachAlarm2.hpp"
#include "game/machinery/StartBreachSounds.hpp"
#include "game/machinery/TriggerGameObjects.hpp"
#include "game/machinery/VYR914key.hpp"
#include "game/machinery/VYR914knob.hpp"

namespace facility {

Status RegisterMachineryServiceComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type :
         {&Lever::StaticType(), &LightFlares::StaticType(), &Ambience::StaticType(), &StartBreachSounds::StaticType(),
          &StartBreachAlarm2::StaticType(), &TriggerGameObjects::StaticType(), &VYR914key::StaticType(),
          &VYR914knob::StaticType()}) {
        // The first failed Add ends the loop and its status goes to the caller, with the earlier
        // types left registered.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
