#pragma once

#include <optional>

namespace facility {

class GameObject;

// What the settings hold for the view of the body the player controls.
struct PlayerViewSettings {
    bool camEffects = true;
    float screenGamma = 1.0F;
    float sensitivity = 1.0F;
};

// The settings service (`Settings`), one in the game scene, found by type.
class GameSettings {
public:
    virtual ~GameSettings() = default;

    // Applies every setting again, so that the objects a level created get them too; due once the level stands.
    virtual void AfterLoadUpdate() = 0;
    // The camera-effects switch, the gamma and the look sensitivity, once the settings have been read.
    [[nodiscard]] virtual std::optional<PlayerViewSettings> viewSettings() const { return std::nullopt; }
    // The console switch ("enableConsole") and the achievement pop-up switch ("achPopUps") as the panel shows them.
    [[nodiscard]] virtual bool consoleEnabled() const { return false; }
    [[nodiscard]] virtual bool achievementPopUps() const { return false; }
    // The object that carries the frame-rate counter, or none.
    [[nodiscard]] virtual GameObject* frameCounter() const { return nullptr; }
    // The panel object that the pause menu shows as its settings page, or none.
    [[nodiscard]] virtual GameObject* settingsPanel() const { return nullptr; }
};

} // namespace facility
