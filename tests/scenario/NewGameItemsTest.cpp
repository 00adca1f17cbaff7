// What a player of a new game of the seed "abc" meets with the items of the start room: walking up to one puts
// the pick-up hint on it with its caption, a tap takes it into a slot, a mask goes on with its overlay, a first-aid
// kit runs its meter, and the inventory, what is worn and a clipboard's entries come back from a saved game.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/Health.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemStateUi.hpp"
#include "game/player/ItemsStatus.hpp"
#include "game/player/ttt.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// Starts a game up to play and moves items by the calls a player's actions lead to, checking each
// step in the scene and in the inventory. An item counts as lying while an ItemScript has its id
// and as carried while a used slot has it, so Lying and Carrying together tell where an id is.
// WalkUpAndTap drives the change from one to the other for the tests that need an item in hand.
// The raw pointers taken in SetUp belong to the scene loaded then, so the saved-game test fetches
// inventory and status again after its load.
class Scenario_NewGameItems : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        StartNewGameUntilPlay();
        // A fatal assertion inside a called helper leaves only that helper, so SetUp has to stop
        // by itself before it reads the scene.
        if (HasFatalFailure()) {
            return;
        }
        HoldTheStatueStill();
        hub = RoomTemplates::instance.Get();
        inventory = Inventory::instance.Get();
        status = ItemsStatus::instance.Get();
        player = scenes().FindWithTag("Player");
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(status, nullptr);
        ASSERT_NE(player, nullptr);
    }

    [[nodiscard]] ItemScript* Lying(const std::string& id)
    {
        for (ItemScript* item : scenes().FindObjectsOfType<ItemScript>()) {
            if (item->prefab == id) {
                return item;
            }
        }
        return nullptr;
    }
    // The handle is tested before it is read, since a slot may be empty. A slot with its used flag
    // off does not count, even if its name still matches, and with two of the same id the first
    // slot wins.
    [[nodiscard]] CellScript* Carrying(const std::string& id)
    {
        for (const Handle<CellScript>& slot : inventory->ics) {
            if (slot && slot->used && slot->name == id) {
                return slot.Get();
            }
        }
        return nullptr;
    }
    // The player steps up to the item and taps.
    CellScript* WalkUpAndTap(const std::string& id)
    {
        ItemScript* item = Lying(id);
        // ASSERT_NE needs a function returning void, so a missing item is recorded here and null
        // handed back. Callers assert on the result, which is also null when the tap took nothing.
        EXPECT_NE(item, nullptr) << id;
        if (item == nullptr) {
            return nullptr;
        }
        // One unit short of the item along z; the frames of the next 0.2 s let the hub notice it
        // as the item in reach before the tap.
        player->transform().SetPosition(item->transform().position() + Vector3(0.0F, 0.0F, -1.0F));
        RunFor(0.2);
        EXPECT_EQ(hub->pickuphand.Get(), &item->gameObject()) << id;
        hub->Tap();
        app->Step();
        return Carrying(id);
    }

    RoomTemplates* hub = nullptr;
    Inventory* inventory = nullptr;
    ItemsStatus* status = nullptr;
    GameObject* player = nullptr;
};

TEST_F(Scenario_NewGameItems, TheStartDocumentsAreCarriedAndTheStartRoomHoldsItsItems)
{
    EXPECT_NE(Carrying("docORI"), nullptr);
    EXPECT_NE(Carrying("doc173"), nullptr);
    for (const char* id : {"firstaid", "gasmask", "key1", "clipboard", "vest"}) {
        EXPECT_NE(Lying(id), nullptr) << id;
    }
}

TEST_F(Scenario_NewGameItems, WalkingUpToAnItemShowsItsCaptionAndATapTakesIt)
{
    ItemScript* kit = Lying("firstaid");
    ASSERT_NE(kit, nullptr);
    player->transform().SetPosition(kit->transform().position() + Vector3(0.0F, 0.0F, -1.0F));
    RunFor(0.2);
    GameObject* hint = scenes().FindWithTag("pickupsymbol");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<ttt>()->objectToFollow.Get(), &kit->transform());
    const auto* caption = hint->GetComponentInChildren<ui::Text>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, GameText("game.items.firstaid"));
    // The hint stands over the item on the screen.
    const Camera* camera = Camera::main(scenes());
    ASSERT_NE(camera, nullptr);
    const Vector3 onScreen = camera->WorldToScreenPoint(kit->transform().position());
    // The depth must be positive before x and y mean anything, because a point behind the camera
    // also projects to a screen position.
    ASSERT_GT(onScreen.z, 0.0F);
    auto* placed = hint->GetComponent<ui::RectTransform>();
    ASSERT_NE(placed, nullptr);
    EXPECT_LT(glm::distance(placed->ScreenPosition(), Vector2(onScreen)), 1.0F);

    hub->Tap();
    app->Step();
    EXPECT_NE(Carrying("firstaid"), nullptr);
    EXPECT_EQ(Lying("firstaid"), nullptr);
    EXPECT_EQ(hint->GetComponent<ttt>()->objectToFollow.Get(), nullptr);
}

TEST_F(Scenario_NewGameItems, AMaskGoesOnWithItsOverlayAndComesOffAgain)
{
    CellScript* mask = WalkUpAndTap("gasmask");
    ASSERT_NE(mask, nullptr);
    mask->UseItem();
    EXPECT_EQ(status->s1, 1);
    ASSERT_NE(status->overlay.Get(), nullptr);
    // Shown means the overlay and all its parents are on, hence activeInHierarchy; once the mask
    // is off, the overlay's own switch must be off, hence activeSelf.
    EXPECT_TRUE(status->overlay->activeInHierarchy());
    mask->UseItem();
    EXPECT_EQ(status->s1, 0);
    EXPECT_FALSE(status->overlay->activeSelf());
}

TEST_F(Scenario_NewGameItems, AFirstAidKitHoldsThePlayerForItsMeterThenHeals)
{
    CellScript* kit = WalkUpAndTap("firstaid");
    ASSERT_NE(kit, nullptr);
    // A known injury above zero, so that healing shows as any value below 2.
    Health::instance->Injuries = 2.0F;
    kit->UseItem();
    ItemStateUi* meter = inventory->stateUI.Get();
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->gameObject().activeInHierarchy());
    // The two waits bracket the end of the meter: the kit is still there after 8.0 s and used up
    // after 8.6 s.
    RunFor(8.0);
    EXPECT_TRUE(kit->used);
    RunFor(0.6);
    EXPECT_FALSE(kit->used);
    EXPECT_LT(Health::instance->Injuries, 2.0F);
    EXPECT_FALSE(meter->gameObject().activeSelf());
}

TEST_F(Scenario_NewGameItems, CarriedItemsWhatIsWornAndAClipboardsEntriesComeBackFromASavedGame)
{
    CellScript* board = WalkUpAndTap("clipboard");
    CellScript* mask = WalkUpAndTap("gasmask");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(mask, nullptr);
    CellScript* document = Carrying("doc173");
    ASSERT_NE(document, nullptr);
    // The entry is made from the id alone, so the slot is emptied separately. From here on doc173
    // exists just as the board's entry, and after the load it must not turn up in a slot as well.
    ASSERT_TRUE(board->AddToClipboard("doc173"));
    document->DeleteItem();
    mask->UseItem();
    // Copied as plain numbers, because the slot pointers belong to the scene that the load
    // replaces.
    const int boardCell = board->cell;
    const int maskCell = mask->cell;

    SaveLoad* saves = scenes().FindObjectOfType<SaveLoad>(true);
    ASSERT_NE(saves, nullptr);
    ASSERT_TRUE(saves->SaveGame("items"));
    ASSERT_TRUE(saves->LoadGame("items"));
    // LoadGame returns before the saved state is back in place; the restore follows after
    // RestoreWait, and half a second more gives it frames to finish.
    RunFor(SaveLoad::RestoreWait + 0.5);

    inventory = Inventory::instance.Get();
    status = ItemsStatus::instance.Get();
    ASSERT_NE(inventory, nullptr);
    CellScript* restoredBoard = Carrying("clipboard");
    ASSERT_NE(restoredBoard, nullptr);
    EXPECT_EQ(restoredBoard->cell, boardCell);
    EXPECT_EQ(restoredBoard->clipboardItems.front(), "doc173");
    EXPECT_EQ(Carrying("doc173"), nullptr);
    EXPECT_EQ(status->s1, 1);
    // The worn mask must point at the slot it was saved in, not merely be marked as worn.
    EXPECT_EQ(status->cellS1, maskCell);
    EXPECT_NE(status->cs1.Get(), nullptr);
    // The saved start items stand in for the ones the start room brings again.
    EXPECT_EQ(Lying("clipboard"), nullptr);
    EXPECT_NE(Lying("firstaid"), nullptr);
}

} // namespace
} // namespace facility
