/*
 * Hands the component types of gameflow to a registry, one by one and in a fixed order. Each
 * component describes itself through its own `StaticType()`; the array here only gathers pointers
 * to those descriptions. The first type the registry refuses ends the run, and its status goes
 * back to the caller.
 */
#include "game/gameflow/GameflowComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/gameflow/AchievementTrigger.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/AchievementsMenu.hpp"
#include "game/gameflow/Console.hpp"
#include "game/gameflow/ConsoleView.hpp"
#include "game/gameflow/CreditsList.hpp"
#include "game/gameflow/DieScreen.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/gameflow/FrameRateCounter.hpp"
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
#include "game/gameflow/PauseButton.hpp"
#include "game/gameflow/PauseMenu.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

Status RegisterGameflowComponents(ComponentRegistry& registry)
{
    // The array holds addresses, so each `StaticType()` must return an object that outlives the
    // call; `LevelObject` does it with a function-local static. A new gameflow component needs its
    // include above and an entry here, or this function does not add it.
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
        &DieScreen::StaticType(),
        &PauseMenu::StaticType(),
        &PauseButton::StaticType(),
        &EndScreen::StaticType(),
        &CreditsList::StaticType(),
        &Achievements::StaticType(),
        &AchievementsMenu::StaticType(),
        &AchievementTrigger::StaticType(),
        &ConsoleView::StaticType(),
        &Console::StaticType(),
        &FrameRateCounter::StaticType(),
    };
    for (const ComponentType* type : types) {
        // The refusal is returned as it came, and nothing is taken back here. If `RoomTemplates`
        // were refused, `MainMenuPreferences` and `GM` would already have been added and
        // `VYRLoading` would not be tried.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
