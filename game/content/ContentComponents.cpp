/*
 * Hands the content components' type descriptions to the registry. The function gathers them in a
 * table, adds them in table order and stops at the first one refused, whose status goes back to
 * the caller. It has to run before a scene or template that names one of these types is loaded.
 */
#include "game/content/ContentComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/content/ADGPlay.hpp"
#include "game/content/FirstGameStart.hpp"
#include "game/content/GPlayService.hpp"
#include "game/content/GameInputButton.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/content/GetSprite.hpp"
#include "game/content/ImageColor.hpp"
#include "game/content/LF_UIText.hpp"
#include "game/content/LanguageText.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/LoadSound.hpp"
#include "game/content/MiniSettings.hpp"
#include "game/content/Numerator.hpp"
#include "game/content/PreGameLoading.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/content/ScaleAnim.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "game/content/ScreenCapture.hpp"
#include "game/content/ServerTalk.hpp"
#include "game/content/Settings.hpp"
#include "game/content/SettingsDraggableButton.hpp"
#include "game/content/SlideGUI.hpp"
#include "game/content/Timer.hpp"
#include "game/content/UtilityBehaviors.hpp"

namespace facility {

Status RegisterContentComponents(ComponentRegistry& registry)
{
    // An array can't hold references, so the table holds addresses. A new component needs its
    // header above and an entry here, or this function won't register it.
    const ComponentType* types[] = {
        &LoadFiles::StaticType(),       &LF_UIText::StaticType(),
        &SlideGUI::StaticType(),        &ResourcesManager::StaticType(),
        &GameLanguage::StaticType(),    &PreGameLoading::StaticType(),
        &FirstGameStart::StaticType(),  &LoadSound::StaticType(),
        &ScaleAnim::StaticType(),       &Numerator::StaticType(),
        &Timer::StaticType(),           &ImageColor::StaticType(),
        &ScreenCapture::StaticType(),   &UtilityBehaviors::StaticType(),
        &GPlayService::StaticType(),    &ADGPlay::StaticType(),
        &Settings::StaticType(),        &ScreenBrightness::StaticType(),
        &MiniSettings::StaticType(),    &SettingsDraggableButton::StaticType(),
        &GameInputButton::StaticType(), &LanguageText::StaticType(),
        &GetSprite::StaticType(),       &ServerTalk::StaticType(),
    };
    for (const ComponentType* type : types) {
        // A refusal returns at once: the types before it have already been added and aren't taken
        // back out here, and those after it aren't offered.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
