#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PauseScreen.hpp"

namespace facility {

class AchievementsMenu;
class AudioSource;
class GameObject;
namespace ui {
class Text;
}

// The in-game pause menu, on the menu's own object: showing the object opens it (the difficulty, save and seed
// line, every sound but the radio's paused, the HUD hidden, time stopped in a game of one player) and hiding it
// closes it. When a hunting entity is near as it opens, the menu closes by itself after 20 s of real time.
class PauseMenu final : public Behaviour, public PauseScreen {
    FACILITY_COMPONENT(PauseMenu)

    static constexpr double HidingSeconds = 20.0;
    static constexpr float HidingDistance = 8.0F;

    Handle<ui::Text> save; // the save button's label and the answer of a save
    Handle<GameObject> input;
    Handle<GameObject> settings; // when unset, the settings service's own panel
    Handle<GameObject> consoleView;
    Handle<GameObject> returnButton;
    Handle<GameObject> consoleButton;
    Handle<ui::Text> fps;
    Handle<AchievementsMenu> achievements;
    Handle<GameObject> Main;
    Handle<ui::Text> desc;

    void VisitFields(FieldVisitor& fields) override;

    // The buttons.
    void Resume() override;
    void Save();
    void Load();
    void Exit();
    void Console();
    void SettingsMenu();
    void Return();
    void Achievements();

    [[nodiscard]] bool isShowing() const override;
    // The hiding timer runs.
    [[nodiscard]] bool hidingTimerRunning() const { return static_cast<bool>(stopHidingCoroutine); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Describe();
    void PauseSounds();
    void ResumeSounds();
    [[nodiscard]] bool HuntedNearby() const;
    Routine StopHiding();
    [[nodiscard]] GameObject* SettingsPanel();
    void Answer(std::string_view key, bool saved);

    RoutineHandle stopHidingCoroutine;
    // What the opening paused, resumed at the closing.
    std::vector<Handle<AudioSource>> pausedSources;
};

} // namespace facility
