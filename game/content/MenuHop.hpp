#pragma once

#include <string_view>

namespace facility {

class Preferences;
class SceneManager;

// The menu scene the stored "mainMenuStyle" selects: "MainMenu" for any value but 0, "MainMenuClassic" for 0.
// A missing preference is stored as 0 first, so the classic menu is the default.
std::string_view MainMenuSceneByStyle(Preferences& preferences);

// Loads that scene in place of every open scene. The start-up, the pause menu, the death screen and the
// credits all leave for the menu this way.
void LoadMainMenuByStyle(SceneManager& scenes, Preferences& preferences);

} // namespace facility
