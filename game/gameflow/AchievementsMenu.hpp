#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Achievements;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

// The achievements page, opened from the pause menu and the ending screen: the run's achievements as a paged grid
// of three by three icons, the granted ones with their own icon and the others locked.
class AchievementsMenu final : public Behaviour {
    FACILITY_COMPONENT(AchievementsMenu)

    static constexpr std::string_view BackToPause = "pause";
    static constexpr std::string_view BackToEnd = "end";
    static constexpr int CellsPerPage = 9;

    Handle<Achievements> achievements; // Achievements.instance when unset
    Handle<GameObject> achievementsParent;
    Handle<GameObject> toSpawnTest; // one grid cell, with its image "AchIMG"
    int currentPage = 1;
    Handle<ui::Button> PrevButton;
    Handle<ui::Button> NextButton;
    Handle<ui::Text> pageText;
    std::string lockedAchievement; // the icon of an achievement not yet granted
    std::string back_state;
    Handle<GameObject> Pause;
    Handle<GameObject> EndScreen; // the ending screen's panel of buttons
    std::vector<Handle<ui::Image>> menuBlack;
    std::vector<Handle<ui::Image>> menuWhite;

    void VisitFields(FieldVisitor& fields) override;

    void ShowAchievements(int page);
    void NextPage();
    void PrevPage();
    void Back();

    // The local position of a grid cell by column and row, 0 to 2 each.
    [[nodiscard]] static Vector3 CellPosition(int column, int row);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] Achievements* Service();
    void ClearCells();
    // A cell with the built-in icon, or while a content pack runs the pack's picture `packIcon` where it has one.
    void SpawnCell(int index, std::string_view icon, std::string_view packIcon);
};

} // namespace facility
