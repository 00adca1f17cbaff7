#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/DeathScreen.hpp"

namespace facility {

class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

// The death screen of the game scene: the death message, a line with the difficulty, the saved game and the map
// seed, a button that reloads the saved game (on the host) or brings the joined player back, and the way back to
// the menu, which the pause menu and the credits share. Of the death and the ending screen only the first to open
// acts; a reload or a respawn hides it again.
class DieScreen final : public Behaviour, public DeathScreen {
    FACILITY_COMPONENT(DieScreen)

    std::vector<Handle<ui::Image>> menuBlack;
    std::vector<Handle<ui::Image>> menuWhite;
    Handle<ui::Image> pauseMenu;
    Handle<GameObject> DS;    // the screen's root; hidden during play
    Handle<GameObject> input; // the root of the HUD and touch controls

    void VisitFields(FieldVisitor& fields) override;

    void Show(const std::string& DeathMSG) override;
    [[nodiscard]] bool isShowing() const override { return showing; }
    void Load();
    void Quit();

    // The screen's way back to the menu, also taken by the pause menu's exit: the frame-rate counter goes and the
    // menu scene that "mainMenuStyle" selects replaces the game scene.
    static void LeaveForMenu(SceneManager& scenes);
    // The difficulty name of the running game: "Safe", "Euclid", "Keter", or "null" without one.
    [[nodiscard]] static std::string DifficultyName(const SceneManager& scenes);
    // The current saved game's name with every ".sav" removed.
    [[nodiscard]] static std::string ShownSaveName(const SceneManager& scenes);

private:
    void TakePackBackgrounds();
    void FillSaveText(ui::Text& text);
    void OfferLoad(ui::Button& button);
    [[nodiscard]] bool SavedGameExists() const;
    void Respawn();
    void Hide();

    bool showing = false;
    // The scene's "SaveText" before its first fill, filled anew on every show.
    std::optional<std::string> saveTextTemplate;
};

} // namespace facility
