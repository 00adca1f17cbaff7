/*
 * Shows the achievements one page at a time as cells copied from a template object. Enabling the
 * menu opens page 1, NextPage and PrevPage move from currentPage, and disabling removes the cells.
 * ShowAchievements reads the records and grants from the Achievements service and only adds cells,
 * so whoever calls it for another page must call ClearCells first. It is also where currentPage
 * changes during paging.
 */
#include "game/gameflow/AchievementsMenu.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/PackPicture.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/PackBackgrounds.hpp"

namespace facility {

namespace {

constexpr std::string_view IconName = "AchIMG";
// A content pack's picture for the achievements not yet granted.
constexpr std::string_view LockedPackPicture = "achvlocked.jpg";
constexpr int Columns = 3;

// An unassigned button is ignored, so the menu also works without paging buttons.
void SetInteractable(const Handle<ui::Button>& button, bool on)
{
    if (ui::Button* found = button.Get()) {
        found->interactable = on;
    }
}

} // namespace

const ComponentType& AchievementsMenu::StaticType()
{
    static const ComponentType type = ComponentType::Define<AchievementsMenu>("AchievementsMenu")
                                          .Method("NextPage", &AchievementsMenu::NextPage)
                                          .Method("PrevPage", &AchievementsMenu::PrevPage)
                                          .Method("Back", &AchievementsMenu::Back);
    return type;
}

void AchievementsMenu::VisitFields(FieldVisitor& fields)
{
    fields.Field("achievements", achievements);
    fields.Field("achievementsParent", achievementsParent);
    fields.Field("toSpawnTest", toSpawnTest);
    fields.Field("currentPage", currentPage);
    fields.Field("PrevButton", PrevButton);
    fields.Field("NextButton", NextButton);
    fields.Field("pageText", pageText);
    fields.Field("lockedAchievement", lockedAchievement);
    fields.Field("back_state", back_state);
    fields.Field("Pause", Pause);
    fields.Field("EndScreen", EndScreen);
    fields.Field("menuBlack", menuBlack);
    fields.Field("menuWhite", menuWhite);
}

Vector3 AchievementsMenu::CellPosition(int column, int row)
{
    // Cells are 90 units apart, with columns going right and rows going down. Column 0, row 0 lies
    // at (-67.5, 107.5); column 1, row 1 at (22.5, 17.5).
    return {90.0F * static_cast<float>(column) - 67.5F, 107.5F - 90.0F * static_cast<float>(row), 0.0F};
}

void AchievementsMenu::OnEnable()
{
    if (LoadFiles* content = LoadFiles::instance.Get(); content != nullptr && !content->original) {
        if (auto* background = GetComponent<ui::Image>()) {
            content->GetSprite("pausemenu.jpg", *background);
        }
    }
    TakePackPicture(menuBlack, "menublack.jpg");
    TakePackPicture(menuWhite, "menuwhite.jpg");
    ShowAchievements(1);
}

void AchievementsMenu::OnDisable()
{
    // The reset below prepares a hidden menu for its next opening; one that is being destroyed
    // leaves its buttons and cells alone.
    if (IsPendingDestroy()) {
        return;
    }
    SetInteractable(PrevButton, true);
    SetInteractable(NextButton, true);
    ClearCells();
}

void AchievementsMenu::ShowAchievements(int page)
{
    const Achievements* service = Service();
    if (service == nullptr) {
        return;
    }
    const auto& records = service->achievementsList;
    const int count = static_cast<int>(records.size());
    // Rounds up, so one record more than a full page makes two pages. An empty list gives 0 pages.
    const int pages = (count + CellsPerPage - 1) / CellsPerPage;
    int first = 0;
    // A page outside the range leaves currentPage as it was and first at 0. With an empty list
    // even page 1 is outside, and the loop at the end then adds no cells.
    if (page >= 1 && page <= pages) {
        first = (page - 1) * CellsPerPage;
        currentPage = page;
    }
    // Switching the buttons off at either end keeps paging by button within the existing pages.
    SetInteractable(PrevButton, page > 1);
    SetInteractable(NextButton, page < pages);
    if (ui::Text* text = pageText.Get()) {
        text->text =
            std::string(english::Page) + std::to_string(page) + std::string(english::PageOf) + std::to_string(pages);
    }
    // The second condition ends a last page that is only partly filled.
    for (int cell = 0; cell < CellsPerPage && first + cell < count; ++cell) {
        const AchievementsList& record = records[static_cast<std::size_t>(first + cell)];
        // Achievements not yet granted share one icon, so the cell does not give away which one it
        // stands for.
        if (service->Acquired(record.AchID)) {
            SpawnCell(cell, record.sprite, record.AchImgName);
        } else {
            SpawnCell(cell, lockedAchievement, LockedPackPicture);
        }
    }
}

void AchievementsMenu::NextPage()
{
    ClearCells();
    // currentPage is not changed here; ShowAchievements takes over the new number only if that
    // page exists.
    ShowAchievements(currentPage + 1);
}

void AchievementsMenu::PrevPage()
{
    ClearCells();
    ShowAchievements(currentPage - 1);
}

void AchievementsMenu::Back()
{
    // Any other back_state selects no target, and the menu then just closes. The same happens when
    // the chosen handle is empty.
    const Handle<GameObject>* target = back_state == BackToEnd     ? &EndScreen
                                       : back_state == BackToPause ? &Pause
                                                                   : nullptr;
    if (GameObject* page = target != nullptr ? target->Get() : nullptr) {
        page->SetActive(true);
    }
    gameObject().SetActive(false);
}

Achievements* AchievementsMenu::Service()
{
    // A service assigned in the scene takes precedence; otherwise the global one is taken and kept
    // in the field for later calls.
    if (!achievements) {
        achievements = Achievements::instance;
    }
    return achievements.Get();
}

void AchievementsMenu::ClearCells()
{
    const GameObject* parent = achievementsParent.Get();
    if (parent == nullptr) {
        return;
    }
    // Removes every child of the parent, not just spawned cells, so nothing lasting, such as the
    // template, may be placed under it.
    for (const Transform* child : parent->transform().children()) {
        scenes().Destroy(child->gameObject());
    }
}

void AchievementsMenu::SpawnCell(int index, std::string_view icon, std::string_view packIcon)
{
    GameObject* parent = achievementsParent.Get();
    const GameObject* cell = toSpawnTest.Get();
    if (parent == nullptr || cell == nullptr) {
        return;
    }
    GameObject& copy = scenes().Instantiate(*cell, parent->transform());
    // Fills each row from left to right before starting the next: with 3 columns, index 4 is
    // column 1 of row 1.
    copy.transform().SetLocalPosition(CellPosition(index % Columns, index / Columns));
    copy.SetActive(true);
    for (ui::Image* image : copy.GetComponentsInChildren<ui::Image>(true)) {
        // A cell may hold several images; only those with the icon's name are changed, and the
        // rest keep the template's look.
        if (image->name() == IconName) {
            ShowPackPicture(*image, icon, packIcon);
        }
    }
}

} // namespace facility
