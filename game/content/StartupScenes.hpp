#pragma once

#include <string_view>

namespace facility {

// The scenes the game passes through from launch to the menu.
inline constexpr std::string_view GameStartScene = "GameStart";
inline constexpr std::string_view OriginalGameScene = "OriginalGame";
inline constexpr std::string_view ModGameScene = "ModGame";
inline constexpr std::string_view MainMenuScene = "MainMenu";
inline constexpr std::string_view MainMenuClassicScene = "MainMenuClassic";

// Stored preferences read on the way.
inline constexpr std::string_view ModPreference = "mod";
inline constexpr std::string_view MainMenuStylePreference = "mainMenuStyle";
inline constexpr std::string_view AntiAliasPreference = "antiAlias";
inline constexpr std::string_view LanguagePreference = "language";

} // namespace facility
