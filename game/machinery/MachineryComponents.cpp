/*
 * Hands a fixed list of component types to the registry one by one and reports the first failure.
 * Types are described by their own StaticType functions, so adding a component here takes its
 * header and one line in the list. The eight types that RegisterMachineryServiceComponents adds
 * are in this list as well, which matters to anyone calling both on one registry.
 */
#include "game/machinery/MachineryComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Elevator.hpp"
#include "game/machinery/Enable_Disable.hpp"
#include "game/machinery/KeyPadHUD.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/LeverRay.hpp"
#include "game/machinery/LightFlares.hpp"
#include "game/machinery/RotateObject.hpp"
#include "game/machinery/StartBreachAlarm2.hpp"
#include "game/machinery/StartBreachSounds.hpp"
#include "game/machinery/TimeDisabler.hpp"
#include "game/machinery/TriggerGameObjects.hpp"
#include "game/machinery/VYR914.hpp"
#include "game/machinery/VYR914key.hpp"
#include "game/machinery/VYR914knob.hpp"
#include "game/machinery/testhand.hpp"

namespace facility {

Status RegisterMachineryComponents(ComponentRegistry& registry)
{
    // Storing addresses is fine because the StaticType functions shown here return a
    // function-local static, which lives until the program ends.
    const ComponentType* types[] = {
        &DoorScript::StaticType(),
        &testhand::StaticType(),
        &Lever::StaticType(),
        &LightFlares::StaticType(),
        &Ambience::StaticType(),
        &AmbienceRoom::StaticType(),
        &StartBreachSounds::StaticType(),
        &StartBreachAlarm2::StaticType(),
        &TriggerGameObjects::StaticType(),
        &VYR914key::StaticType(),
        &VYR914knob::StaticType(),
        &KeyPadHUD::StaticType(),
        &Enable_Disable::StaticType(),
        &LeverRay::StaticType(),
        &TimeDisabler::StaticType(),
        &VYR914::StaticType(),
        &RotateObject::StaticType(),
        &Elevator::StaticType(),
    };
    for (const ComponentType* type : types) {
        // Stops at the first refusal and returns its status; types added before it are not taken
        // out again here.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
