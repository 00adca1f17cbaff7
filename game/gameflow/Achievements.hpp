#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/gameflow/AchievementsList.hpp"
#include "game/interfaces/AchievementGrants.hpp"

namespace facility {

class Animation;
namespace ui {
class Image;
class Text;
} // namespace ui

// The achievements of the game scene. A grant records the id for this run, shows the pop-up the first time (when
// the pop-ups are switched on) and reports the grant to the game-services account, unless the console was used in
// this game.
class Achievements final : public Behaviour, public AchievementGrants {
    FACILITY_COMPONENT(Achievements)

    // The service enabled last; never cleared.
    static Handle<Achievements> instance;

    std::vector<AchievementsList> achievementsList; // in display order
    std::vector<std::string> achievementsAcquired;  // in the order granted; saved with the game
    Handle<ui::Text> achName;
    Handle<ui::Image> achImg;
    Handle<Animation> achAnim;
    Handle<ui::Image> menuBlack;
    std::vector<Handle<ui::Image>> menuWhite;

    void VisitFields(FieldVisitor& fields) override;

    void GetAchievement(const std::string& achievementId) override;
    void AcquireAchievement(const std::string& achievementId);

    [[nodiscard]] bool Acquired(const std::string& achievementId) const;
    // The record shown for the id, or null: the last of that id.
    [[nodiscard]] const AchievementsList* Record(const std::string& achievementId) const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ShowPopUp(const std::string& achievementId);
};

} // namespace facility
