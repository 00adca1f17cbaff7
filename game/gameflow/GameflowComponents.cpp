#include "game/gameflow/GameflowComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/gameflow/Console.hpp"
#include "game/gameflow/ConsoleView.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/MainMenuCamera.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/MapEditorButton.hpp"
#include "game/gameflow/MenuPageButton.hpp"
#include "game/gameflow/NetworkedNPC.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/NetworkedRoomObject.hpp"
#include "game/gameflow/ObjectManager.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

Status RegisterGameflowComponents(ComponentRegistry& registry)
{
    const ComponentType* types[] = {
        &MainMenuPreferences::StaticType(),
        &GM::StaticType(),
        &RoomTemplates::StaticType(),
        &VYRLoading::StaticType(),
        &VYR173Spawner::StaticType(),
        &NetworkedPlayer::StaticType(),
        &LevelObject::StaticType(),
        &SaveLoad::StaticType(),
        &MapEditorButton::StaticType(),
        &GameStart::StaticType(),
        &MainMenuCamera::StaticType(),
        &MenuPageButton::StaticType(),
        &NetworkedRoomObject::StaticType(),
        &NetworkedNPC::StaticType(),
        &ObjectManager::StaticType(),
        &ConsoleView::StaticType(),
        &Console::StaticType(),
    };
    for (const ComponentType* type : types) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
