#include "game/gameflow/GameflowComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

Status RegisterGameflowComponents(ComponentRegistry& registry)
{
    const ComponentType* types[] = {
        &MainMenuPreferences::StaticType(), &GM::StaticType(),
        &RoomTemplates::StaticType(),       &VYRLoading::StaticType(),
        &VYR173Spawner::StaticType(),       &NetworkedPlayer::StaticType(),
        &LevelObject::StaticType(),        &SaveLoad::StaticType(),
    };
    for (const ComponentType* type : types) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
