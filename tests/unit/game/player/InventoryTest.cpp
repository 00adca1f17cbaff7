/*
 * Follows items from the ground into the inventory slots and checks what each pick-up accepts,
 * refuses or sets off. A test lays an item made from its template, hands it to the inventory, and
 * then looks at the slots, the hub message or the object the item acts on. Tests whose cases
 * change lasting state, such as worn gear or room events, build a new rig for each case. The
 * remaining checks cover pictures from a content pack, the next pick-up target and opening the
 * inventory with Tab.
 */
#include "game/player/Inventory.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/unit/game/content/RunningPack.hpp"
#include "tests/unit/game/player/ItemRig.hpp"

namespace facility {
namespace {

class Items_PickUp : public testing::Test {
protected:
    test::ItemRig items;
    Inventory& inventory = *items.inventory;
};

TEST_F(Items_PickUp, ContentPackPlayShowsThePacksPicturesOfItemsAndDocuments)
{
    test::RunningPack pack(items.rig.headless, {"vest", "doc173.jpg", "screen_map"});
    // Gives the picture id in the slot the item landed in, or an empty id when the item was not
    // taken, so a refused item fails the comparison instead of crashing.
    const auto slotPicture = [&](const char* id) {
        const CellScript* slot = items.Take(id);
        return slot != nullptr ? slot->GetComponent<ui::Image>()->spriteId() : SpriteId{};
    };
    EXPECT_EQ(slotPicture("vest"), pack.Pack("vest")) << "the pack's picture named after the item's img";
    EXPECT_EQ(slotPicture("bat"), pack.BuiltIn("inv_bat")) << "the pack has none: the built-in icon";

    ItemsStatus& status = *items.status;
    // Documents and monitor screens are drawn on this same image. The pack has a picture for both
    // names, so the two checks differ only in the way the picture is opened.
    auto& viewer = status.documentObject->AddComponent<ui::Image>();
    status.documents = {"doc173"};
    status.monitors = {"screen_map"};
    status.OpenDocument("doc173");
    EXPECT_EQ(viewer.spriteId(), pack.Pack("doc173")) << "a document takes the pack's picture of its name";
    status.ShowScreen("screen_map");
    EXPECT_EQ(viewer.spriteId(), pack.BuiltIn("screen_map")) << "a monitor screen keeps the built-in picture";
}

TEST_F(Items_PickUp, IdsThatActInsteadNeverFillASlotAndTheirObjectStays)
{
    for (const char* id : {"screen", "veryfinevest", "killbat", "1123", "1162", "294"}) {
        SCOPED_TRACE(id);
        ItemScript& fixture = items.Lay(id);
        inventory.AddItem(fixture);
        // A frame passes before the check, so a removal put off until the end of the frame would
        // be noticed too.
        items.rig.Frame();
        EXPECT_EQ(items.Carried(), 0);
        EXPECT_NE(fixture.GetComponent<ItemScript>(), nullptr);
    }
}

TEST_F(Items_PickUp, ASecondSuitOrVestIsRefusedWithItsMessageWhileSlotsAreFree)
{
    struct Case {
        const char* first;
        const char* second;
        const char* message;
    };
    // The vest pair uses two different ids: the refusal goes by kind of gear, not by an equal
    // name.
    const Case cases[] = {{"hazmat", "hazmat", "game.inv.haveHazmat"}, {"vest", "finevest", "game.inv.haveVest"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        test::ItemRig fresh;
        ASSERT_NE(fresh.Take(c.first), nullptr);
        ItemScript& second = fresh.Lay(c.second);
        // Calls AddItem directly because Take searches by name and would find the first hazmat's
        // slot, hiding the refusal.
        fresh.inventory->AddItem(second);
        EXPECT_EQ(fresh.Carried(), 1);
        EXPECT_EQ(fresh.Message(), c.message);
    }
}

TEST_F(Items_PickUp, TheLiveBatteryKillsAtLowBloodLossAndOnlyFlashesUnderGodmode)
{
    Health& health = *items.rig.health;
    // Well below the fatal mark, so reaching the threshold has to come from the battery alone.
    health.Bloodloss = 1.0F;
    inventory.AddItem(items.Lay("killbat"));
    EXPECT_GE(health.Bloodloss, Health::DeathThreshold);
    EXPECT_EQ(health.deathMSG, "game.inv.killbat");

    // A second rig is needed, since the first player is already past the threshold.
    test::ItemRig fresh;
    fresh.rig.health->godmode = true;
    fresh.inventory->AddItem(fresh.Lay("killbat"));
    EXPECT_FLOAT_EQ(fresh.rig.health->Bloodloss, 0.0F);
    EXPECT_TRUE(fresh.rig.blink->whiteScreen->activeSelf());
}

TEST_F(Items_PickUp, TheSkullStartsItsRoomEventOnlyWithoutTheRingAndBeforeTheEventBegan)
{
    struct Case {
        const char* name;
        bool ring;
        int eventState;
        bool started;
    };
    // Each refused case differs from the first in one condition only, so a failure points at the
    // condition that broke.
    const Case cases[] = {{"free", false, 0, true}, {"ring worn", true, 0, false}, {"event begun", false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ItemRig fresh;
        SceneManager& scenes = fresh.rig.headless.scenes();
        GameObject& room = scenes.CreateObject("room1123");
        room.SetTag("room1123");
        auto& level = room.AddComponent<LevelObject>();
        level.EventState = c.eventState;
        GameObject& event = scenes.CreateObject("Event", &room.transform());
        // Starts inactive, so an active event after the pick-up can only have been switched on by
        // the skull.
        event.SetActive(false);
        level.Event = event;
        fresh.status->wearing714 = c.ring;
        fresh.inventory->AddItem(fresh.Lay("1123"));
        EXPECT_EQ(event.activeSelf(), c.started);
    }
}

TEST_F(Items_PickUp, AKeyCardIsGivenTheCardSoundWhateverItsTemplateSays)
{
    ItemScript& card = items.Lay("key3");
    // Set to a value other than the expected 1, so the check shows that the pick-up overrides the
    // item's own sound.
    card.pickSound = 3;
    inventory.AddItem(card);
    ASSERT_EQ(items.Carried(), 1);
    EXPECT_EQ(items.slots[0]->pickSound, 1);
    EXPECT_EQ(items.slots[0]->name, "key3");
}

TEST_F(Items_PickUp, AClipboardReadsItsEntriesFromItsTextHoweverManyPiecesItHas)
{
    struct Case {
        const char* name;
        const char* id;
        const char* text;
        std::vector<std::string> first;
        std::size_t size;
    };
    // The text is split at the colons and fitted to a length fixed by the item: 10 entries for
    // clipboard, 20 for fineclipboard. Missing pieces become empty entries, and of the twelve
    // letters in the third case the last two are dropped.
    const Case cases[] = {
        {"written by a drop", "clipboard", "doc173:key2:::::::::", {"doc173", "key2", ""}, 10},
        {"too few pieces", "clipboard", "doc173", {"doc173", "", ""}, 10},
        {"too many pieces", "clipboard", "a:b:c:d:e:f:g:h:i:j:k:l:", {"a", "b", "c"}, 10},
        {"empty", "fineclipboard", "", {"", "", ""}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ItemRig fresh;
        ItemScript& board = fresh.Lay(c.id);
        board.GetComponent<LevelObject>()->RoomID = c.text;
        fresh.inventory->AddItem(board);
        const CellScript& slot = *fresh.slots[0];
        // Has to stop the test on failure, because the next line reads three entries and would run
        // past the end of a shorter list.
        ASSERT_EQ(slot.clipboardItems.size(), c.size);
        EXPECT_EQ(std::vector<std::string>(slot.clipboardItems.begin(), slot.clipboardItems.begin() + 3), c.first);
    }
}

TEST_F(Items_PickUp, AfterAPickUpTheNextItemWithinItsReachBecomesTheTarget)
{
    ItemScript& near = items.Lay("bat", Vector3(1.0F, 0.0F, 0.0F));
    ItemScript& far = items.Lay("18vbat", Vector3(4.0F, 0.0F, 0.0F));
    near.canuse = true;
    far.canuse = true;
    inventory.AddItem(items.Lay("pill"));
    EXPECT_EQ(items.rig.hub->pickuphand.Get(), &near.gameObject());

    // Only the far item is still usable now, and at 4 units it is out of reach. The old target is
    // cleared as well, so that the result comes from the second pick-up.
    near.canuse = false;
    items.rig.hub->pickuphand = nullptr;
    inventory.AddItem(items.Lay("pill"));
    EXPECT_EQ(items.rig.hub->pickuphand.Get(), nullptr);
}

TEST_F(Items_PickUp, TabOpensTheInventoryOverAStoppedGameAndClosesItAgain)
{
    SceneManager& scenes = items.rig.headless.scenes();
    const std::vector<InputEvent> tab = {InputEvent::Key(KeyCode::Tab, true), InputEvent::Key(KeyCode::Tab, false)};
    items.rig.Frame(tab);
    EXPECT_TRUE(inventory.show);
    EXPECT_FLOAT_EQ(scenes.time().timeScale(), 0.0F);
    EXPECT_TRUE(items.slots[0]->PictureShown());
    // A frame without input separates the two presses. Frames still run here although the time
    // scale is 0, which is what lets Tab close the inventory again.
    items.rig.Frame();
    items.rig.Frame(tab);
    EXPECT_FALSE(inventory.show);
    EXPECT_FLOAT_EQ(scenes.time().timeScale(), 1.0F);
    EXPECT_FALSE(items.slots[0]->PictureShown());
}

} // namespace
} // namespace facility
