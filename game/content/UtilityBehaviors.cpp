#include "game/content/UtilityBehaviors.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/DebugBuild.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/VYRLoading.hpp"

namespace facility {

const ComponentType& UtilityBehaviors::StaticType()
{
    static const ComponentType type = ComponentType::Define<UtilityBehaviors>("UtilityBehaviors");
    return type;
}

void UtilityBehaviors::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (!DebugKeysOn || input == nullptr || !input->GetKeyDown(KeyCode::R)) {
        return;
    }
    // The game scene starts from the menu's hand-over record, which its loading screen uses up: loaded again
    // without one it would build nothing and wait for ever.
    if (scenes().FindObjectOfType<VYRLoading>(true) != nullptr &&
        scenes().FindObjectOfType<MainMenuPreferences>(true) == nullptr) {
        Log::Warning("The game scene cannot be loaded again: the menu's hand-over record is gone");
        return;
    }
    scenes().LoadScene(scenes().activeScene().name());
}

} // namespace facility
