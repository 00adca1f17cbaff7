// Granting achievements (recorded, popped up once, reported unless the console was used) and the paged grid of
// the achievements page, on a small scene of the service, its pop-up, a recording account and the page.
#include "game/gameflow/Achievements.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/AchievementsMenu.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/GameServicesAccount.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/content/RunningPack.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"

namespace facility {
namespace {

// Stands in for the platform account and keeps each reported id, repeats included. The calls that
// take a callback do nothing and never invoke it, so code waiting for an answer would wait
// forever.
struct RecordingAccount final : Behaviour, GameServicesAccount {
    FACILITY_STAND_IN(RecordingAccount)
    std::vector<std::string> unlocked;
    void GetAchievement(const std::string& accountId) override { unlocked.push_back(accountId); }
    void OpenAchievementMenu() override {}
    void GetAllSaveNames(std::function<void(std::vector<std::string>)> /*done*/) override {}
    void CloudToSave(const std::string& /*name*/, std::function<void(std::vector<std::uint8_t>)> /*done*/) override {}
};

// Lets a test turn the pop-ups on and off through the settings interface.
struct PopUpSwitch final : Behaviour, GameSettings {
    FACILITY_STAND_IN(PopUpSwitch)
    bool popUps = true;
    void AfterLoadUpdate() override {}
    [[nodiscard]] bool achievementPopUps() const override { return popUps; }
};

// Puts the hub, the account and the settings on one object and the service on another. The service
// is handed only its text and icon; the other three are just present in the scene.
class Achievements_Grants : public testing::Test {
protected:
    Achievements_Grants()
    {
        test::SceneBuilder build(scenes);
        build.Object("Hub");
        hub = &build.Add<RoomTemplates>();
        account = &build.Add<RecordingAccount>();
        settings = &build.Add<PopUpSwitch>();
        build.Object("Name");
        auto& name = build.Add<ui::Text>();
        build.Object("Icon");
        auto& icon = build.Add<ui::Image>();
        build.Object("Achievements");
        service = &build.Add<Achievements>();
        service->achName = &name;
        service->achImg = &icon;
        // The tests below rely on the first string as the granted id, the third as the name popped
        // up, the fifth as the id sent to the account and the sixth as the sprite. The second
        // record has no account id on purpose.
        service->achievementsList = {{"106", "106.png", "Corroded", "", "CgkI106", "ach_106"},
                                     {"keter", "keter.png", "Keter", "", "", "ach_keter"}};
    }

    [[nodiscard]] std::string PopUpName() const { return service->achName->text; }

    test::HeadlessEngine engine;
    // Refers into the engine, so the engine has to be declared before it.
    SceneManager& scenes = engine.scenes();
    RoomTemplates* hub = nullptr;
    RecordingAccount* account = nullptr;
    PopUpSwitch* settings = nullptr;
    Achievements* service = nullptr;
};

TEST_F(Achievements_Grants, ATwiceGrantedIdPopsUpOnceAndIsReportedBothTimes)
{
    service->GetAchievement("106");
    EXPECT_EQ(PopUpName(), "Corroded");
    EXPECT_EQ(service->achImg->sprite, "ach_106");
    // Emptied so that a second pop-up would show as text again.
    service->achName->text.clear();
    service->GetAchievement("106");
    EXPECT_EQ(PopUpName(), "") << "no second pop-up";
    EXPECT_EQ(service->achievementsAcquired, std::vector<std::string>{"106"});
    EXPECT_EQ(account->unlocked, (std::vector<std::string>{"CgkI106", "CgkI106"}));
}

TEST_F(Achievements_Grants, GrantsAreRecordedWhateverThePopUpsTheListAndTheConsoleSay)
{
    struct Case {
        const char* what;
        const char* id;
        bool popUps;
        bool consoleUsed;
        const char* popUp;
        std::vector<std::string> reported;
    };
    // The pop-up text starts each row as "-". Pop-ups switched off leave it at that, while an id
    // without a record empties it. An empty account id is still reported, as an empty string;
    // after a console command nothing is reported at all.
    const std::vector<Case> cases = {
        {"an id no record has", "unknown", true, false, "", {}},
        {"pop-ups switched off", "106", false, false, "-", {"CgkI106"}},
        {"after a console command", "106", true, true, "Corroded", {}},
        {"a record without an account id", "keter", true, false, "Keter", {""}},
    };
    for (const Case& c : cases) {
        // The rows share one service, and "106" comes up twice. Without emptying the acquired
        // list, its second grant would bring no pop-up.
        service->achievementsAcquired.clear();
        account->unlocked.clear();
        service->achName->text = "-";
        settings->popUps = c.popUps;
        hub->console_used = c.consoleUsed;
        service->GetAchievement(c.id);
        EXPECT_EQ(service->achievementsAcquired, std::vector<std::string>{c.id}) << c.what;
        EXPECT_EQ(PopUpName(), c.popUp) << c.what;
        EXPECT_EQ(account->unlocked, c.reported) << c.what;
    }
}

// Builds the achievements page by hand, hidden, with its grid, buttons, page text and template
// cell. A test opens it by activating the root, after it has made its own changes to the records.
class Achievements_Page : public testing::Test {
protected:
    Achievements_Page()
    {
        test::SceneBuilder build(scenes);
        build.Object("Achievements");
        service = &build.Add<Achievements>();
        // Ten records are one more than the nine cells of a page, which forces a second page with
        // a single cell.
        for (int i = 0; i < 10; ++i) {
            service->achievementsList.push_back({std::to_string(i), "", "", "", "", "icon" + std::to_string(i)});
        }
        // One granted record on each page, the first and the last; the eight between them show the
        // locked picture.
        service->achievementsAcquired = {"0", "9"};
        build.Object("Pause").Inactive();
        GameObject& pause = build.current();
        // Hidden while it is wired up, so the page does not open before its references are set.
        build.Object("Page").Inactive();
        GameObject& root = build.current();
        page = &build.Add<AchievementsMenu>();
        build.Child("Grid");
        page->achievementsParent = &build.current();
        // Up goes back to the page object, which makes the grid, the buttons and the text siblings
        // instead of nesting each in the one before.
        build.Up().Child("Prev");
        page->PrevButton = &build.Add<ui::Button>();
        build.Up().Child("Next");
        page->NextButton = &build.Add<ui::Button>();
        build.Up().Child("PageText");
        page->pageText = &build.Add<ui::Text>();
        // The template cell is inactive itself and holds its image on a child, which is why the
        // icons are looked up among inactive children too.
        build.Up().Child("Cell").Inactive();
        page->toSpawnTest = &build.current();
        build.Child("AchIMG");
        build.Add<ui::Image>();
        page->lockedAchievement = "locked";
        page->Pause = &pause;
        pageRoot = &root;
    }

    // The cells under the grid that are not on their way out, with their position and icon.
    struct Cell {
        Vector3 position;
        std::string icon;
    };
    [[nodiscard]] std::vector<Cell> Cells() const
    {
        std::vector<Cell> cells;
        for (const Transform* child : page->achievementsParent->transform().children()) {
            // Destroyed objects stay in the child list until the frame ends. Without this test, a
            // page turn within one frame would count the nine old cells along with the new one.
            if (!child->gameObject().IsPendingDestroy()) {
                const auto* icon = child->gameObject().GetComponentInChildren<ui::Image>(true);
                cells.push_back({child->localPosition(), icon->sprite});
            }
        }
        return cells;
    }

    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    Achievements* service = nullptr;
    AchievementsMenu* page = nullptr;
    GameObject* pageRoot = nullptr;
};

TEST_F(Achievements_Page, TenRecordsMakeTwoPagesWithTheirButtonsAndCells)
{
    pageRoot->SetActive(true);
    std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), 9U);
    EXPECT_EQ(page->pageText->text, "Page 1/2");
    EXPECT_FALSE(page->PrevButton->interactable);
    EXPECT_TRUE(page->NextButton->interactable);
    // Cells are 90 apart, filled from left to right and then downwards. Cell 5 has column 5 % 3 =
    // 2 and row 5 / 3 = 1, so it lies at (112.5, 17.5).
    const float columns[] = {-67.5F, 22.5F, 112.5F};
    const float rows[] = {107.5F, 17.5F, -72.5F};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cells[i].position, Vector3(columns[i % 3], rows[i / 3], 0.0F)) << "cell " << i;
    }
    EXPECT_EQ(cells[0].icon, "icon0") << "granted";
    EXPECT_EQ(cells[1].icon, "locked");

    // No step follows, so the cells of the first page are still in the scene, waiting to be
    // destroyed.
    page->NextPage();
    cells = Cells();
    ASSERT_EQ(cells.size(), 1U);
    // The tenth record takes the first place of its own page, not the place after the ninth.
    EXPECT_EQ(cells[0].position, Vector3(-67.5F, 107.5F, 0.0F));
    EXPECT_EQ(cells[0].icon, "icon9");
    EXPECT_EQ(page->pageText->text, "Page 2/2");
    EXPECT_TRUE(page->PrevButton->interactable);
    EXPECT_FALSE(page->NextButton->interactable);

    // Selects the panel that Back shows once the page is hidden. The step after it carries out the
    // pending destruction.
    page->back_state = AchievementsMenu::BackToPause;
    page->Back();
    engine.Step();
    EXPECT_TRUE(page->Pause->activeSelf());
    EXPECT_FALSE(pageRoot->activeSelf());
    EXPECT_TRUE(Cells().empty()) << "a hidden page keeps no cells";
    EXPECT_TRUE(page->PrevButton->interactable);
}

TEST_F(Achievements_Page, ContentPackPlayShowsThePacksIconsWhereItHasThem)
{
    // The pack has a picture for record 0 and for the locked state but none for record 9, so both
    // the pack's icons and the fallback are exercised.
    test::RunningPack pack(engine, {"icon0", "achvlocked"});
    // The record names a file with its extension, while the pack lists the picture without it.
    service->achievementsList[0].AchImgName = "icon0.png";
    service->achievementsList[9].AchImgName = "icon9.png";
    pageRoot->SetActive(true);
    // Indexes the raw child list, which includes cells that are about to be destroyed.
    const auto icon = [&](std::size_t cell) {
        const Transform* shown = page->achievementsParent->transform().children()[cell];
        return shown->gameObject().GetComponentInChildren<ui::Image>(true)->spriteId();
    };
    EXPECT_EQ(icon(0), pack.Pack("icon0")) << "a granted achievement with the pack's picture";
    EXPECT_EQ(icon(1), pack.Pack("achvlocked")) << "one not yet granted";
    page->NextPage();
    // The old cells still stand ahead in the list, since no frame has passed, so the new cell is
    // the last child and not the first.
    EXPECT_EQ(icon(page->achievementsParent->transform().children().size() - 1), pack.BuiltIn("icon9"))
        << "the pack has no picture for it: the built-in icon";
}

} // namespace
} // namespace facility
