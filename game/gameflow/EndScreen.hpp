#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/interfaces/EndingScreen.hpp"

namespace facility {

class AchievementsMenu;
class AudioSource;
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui

// The ending screen of the game scene: it silences the level, grants the end-of-run achievements, plays the light
// sound and 2 s later the ending's voice clip, and 2 s after that shows the run's statistics with the menu of the
// achievements page, the credits and the way back to the main menu. Of the ending and the death screen only the
// first to open acts.
class EndScreen final : public Behaviour, public EndingScreen {
    FACILITY_COMPONENT(EndScreen)

    static constexpr double ClipDelay = 2.0;
    static constexpr double StatisticsDelay = 2.0;

    std::vector<Handle<ui::Image>> menuBlack;
    std::vector<Handle<ui::Image>> menuWhite;
    Handle<ui::Image> pauseMenu;
    Handle<GameObject> ES;   // the screen's root; hidden during play
    Handle<GameObject> Menu; // the statistics and the buttons
    Handle<ui::Text> Text;   // the statistics, a template in the scene
    Handle<GameObject> input;
    Handle<GameObject> rooms;
    Handle<AudioSource> endSound;
    Handle<AudioSource> audio;
    std::vector<Handle<AudioClip>> clips; // the sound table's endings, taken at the opening
    Handle<AchievementsMenu> achievements;
    Handle<GameObject> credits;
    Handle<ui::Image> logo;
    Handle<GameObject> breachSounds;

    void VisitFields(FieldVisitor& fields) override;

    void Show(int ending) override;
    [[nodiscard]] bool isShowing() const override { return shown; }
    void AchievementsLoad();
    void ShowCredits();

private:
    void GrantEndAchievements();
    Routine PlayEnding(int ending);
    Routine ShowStatistics();
    void FillStatistics();

    bool shown = false;
};

} // namespace facility
