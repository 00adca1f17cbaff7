/*
 * Hands the player's component types to a registry, one after another in a fixed order, and stops
 * at the first one refused. The list holds pointers to type descriptions that each class supplies
 * through StaticType, so nothing is copied or created here beyond what those calls build on first
 * use.
 */
#include "game/player/PlayerComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/Cup.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/FootSteps.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemStateUi.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/LookAtSomePoint.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/NAV.hpp"
#include "game/player/NoclipController.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/PlayerPatient.hpp"
#include "game/player/Radio.hpp"
#include "game/player/ScreenShake.hpp"
#include "game/player/Stamina.hpp"
#include "game/player/StartItems.hpp"
#include "game/player/WakeUp.hpp"
#include "game/player/Walk.hpp"
#include "game/player/Zoom.hpp"
#include "game/player/ttt.hpp"

namespace facility {

// A failure is returned exactly as the registry reported it. Types added before it are not taken
// out again, so a failed call can leave the registry partly filled.
Status RegisterPlayerComponents(ComponentRegistry& registry)
{
    // A new player component needs both its include above and an entry here to be registered by
    // this function. The array itself lasts only for this call; the types it points to, such as
    // those of NAV and Radio, are function-local statics and live on.
    const ComponentType* types[] = {
        &Health::StaticType(),
        &Stamina::StaticType(),
        &Blink::StaticType(),
        &FirstPersonController::StaticType(),
        &FootSteps::StaticType(),
        &Walk::StaticType(),
        &NoclipController::StaticType(),
        &AnimTest::StaticType(),
        &LookAtSomePoint::StaticType(),
        &Zoom::StaticType(),
        &ScreenShake::StaticType(),
        &MotionBlur::StaticType(),
        &PlayerFog::StaticType(),
        &WakeUp::StaticType(),
        &PlayerPatient::StaticType(),
        &ItemsStatus::StaticType(),
        &Inventory::StaticType(),
        &CellScript::StaticType(),
        &ItemScript::StaticType(),
        &ItemStateUi::StaticType(),
        &StartItems::StaticType(),
        &ttt::StaticType(),
        &Radio::StaticType(),
        &NAV::StaticType(),
        &Cup::StaticType(),
    };
    for (const ComponentType* type : types) {
        // The status is tested as a boolean, false meaning that the type was not added.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
