/*
 * Chooses the main menu scene by a stored preference and loads it: 0 gives the classic scene, any
 * other number the newer constant's scene.
 */
#include "game/content/MenuHop.hpp"

#include "engine/core/Preferences.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

std::string_view MainMenuSceneByStyle(Preferences& preferences)
{
    if (!preferences.HasKey(MainMenuStylePreference)) {
        // Stores the default, so the key exists from then on.
        preferences.SetInt(MainMenuStylePreference, 0);
        return MainMenuClassicScene;
    }
    return preferences.GetInt(MainMenuStylePreference) != 0 ? MainMenuScene : MainMenuClassicScene;
}

void LoadMainMenuByStyle(SceneManager& scenes, Preferences& preferences)
{
    scenes.LoadScene(MainMenuSceneByStyle(preferences));
}

} // namespace facility
