/*
 * Checks what an inventory slot does when its item is used, dragged onto another slot, clipped to
 * a clipboard or dropped into the world. Items are taken through the rig, which hands back the
 * slot they landed in, and the results are read from the slot, the player's status, the message on
 * the hub and the objects in the scene. A slot's used flag tells whether it still holds an item,
 * so it stays set when an action is refused. Worn and held devices are also tracked in the status,
 * which has to stay in step with the slots.
 */
#include "game/player/CellScript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/VYR914.hpp"
#include "tests/unit/game/player/ItemRig.hpp"

namespace facility {
namespace {

// What using one item from an open inventory does: whether it is used up, whether the inventory closes, whether
// use mode begins, the message and any other change.
TEST(Items_Effects, EachItemDoesWhatItsRuleSays)
{
    struct Case {
        const char* id;
        std::function<void(test::ItemRig&)> before;
        bool consumed;
        bool closes;
        bool useMode;
        const char* message;
        std::function<bool(test::ItemRig&)> changed;
    };
    // Serves the rows that need no preparation; its partner below accepts any state, for items
    // whose effect is fully covered by the other columns.
    const auto none = [](test::ItemRig&) {};
    const auto anything = [](test::ItemRig&) { return true; };
    // A few rows only make sense together. 420s kills unless 714 is worn, when the blood loss
    // stays at 0. The pill and vyr500death show the same message, and only the timer of 360 sets
    // the second apart. The first aid kit closes the inventory but is not used up at once. The
    // clipboard and redvisioneyedrops change nothing at all.
    const Case cases[] = {
        {"revisioneyedrops", none, true, true, false, "",
         [](test::ItemRig& r) {
             return r.rig.blink->EyeDropsEffect == 1.4F && r.rig.blink->EyeDropsEffectTimer == 40.0F;
         }},
        {"fineeyedrops", none, true, true, false, "",
         [](test::ItemRig& r) {
             return r.rig.blink->EyeDropsEffect == 3.0F && r.rig.blink->EyeDropsEffectTimer == 120.0F;
         }},
        {"supereyedrops", none, true, true, false, "game.inv.ed",
         [](test::ItemRig& r) { return r.rig.blink->EyeDropsMotionBlur && r.rig.health->noBlurChange; }},
        {"clipboard", none, false, false, false, "", anything},
        {"syringe", none, true, true, false, "game.inv.syringe",
         [](test::ItemRig& r) { return r.rig.stamina->StaminaEffect == 0.5F && r.rig.health->HealTimer == 30.0F; }},
        {"doc173", none, false, true, true, "", [](test::ItemRig& r) { return r.inventory->useitem; }},
        {"ticket", none, false, true, true, "\"Hey, I remember this movie!\"", anything},
        {"key4", none, false, true, true, "", [](test::ItemRig& r) { return r.rig.hub->UseKeyCard == 4; }},
        {"vyr860", none, false, true, true, "", [](test::ItemRig& r) { return r.rig.hub->UseKeyCard == -1; }},
        {"hand2", none, false, true, true, "", [](test::ItemRig& r) { return r.rig.hub->UseHand == "hand2"; }},
        {"firstaid", none, false, true, false, "game.inv.firstaid", anything},
        {"420", none, true, true, false, "game.inv.vyr420.a2", [](test::ItemRig& r) { return r.rig.blur->inPD; }},
        {"420s", none, false, true, false, "game.inv.vyr420.a3",
         [](test::ItemRig& r) { return r.rig.health->Bloodloss >= Health::DeathThreshold; }},
        {"420s", [](test::ItemRig& r) { r.status->wearing714 = true; }, false, true, false, "game.inv.vyr420.a1",
         [](test::ItemRig& r) { return r.rig.health->Bloodloss == 0.0F; }},
        {"vyr500", [](test::ItemRig& r) { r.rig.health->Injuries = 3.0F; }, true, true, false, "game.inv.vyr500.a2",
         [](test::ItemRig& r) { return r.rig.health->Injuries == 0.0F; }},
        {"vyr714", none, false, true, false, "game.inv.vyr714.a1",
         [](test::ItemRig& r) { return r.status->wearing714 && r.rig.stamina->maxStamina == 1; }},
        {"vyr427", none, false, true, false, "game.inv.vyr427.a1",
         [](test::ItemRig& r) { return r.status->using427 && r.status->IsInvoking("VYR427Update"); }},
        {"pill", none, true, true, false, "game.inv.vyr500.a2", anything},
        {"vyr500death", none, true, true, false, "game.inv.vyr500.a2",
         [](test::ItemRig& r) { return r.status->timer427 == 360.0F; }},
        {"redvisioneyedrops", none, false, false, false, "", anything},
        {"gasmask", none, false, true, false, "", [](test::ItemRig& r) { return r.status->s1 == 1; }},
        {"radio", none, false, true, false, "", [](test::ItemRig& r) { return r.status->s2 == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Seeded anew for each row, so an item that draws random numbers behaves the same whatever
        // rows come before it.
        Random::InitState(1);
        test::ItemRig items;
        c.before(items);
        CellScript* slot = items.Take(c.id);
        ASSERT_NE(slot, nullptr);
        // Opened here because the table checks whether the use closes it; a closed inventory would
        // make every row look as if it had.
        items.inventory->show = true;
        items.inventory->ChangeState();
        // Clears whatever message is showing, so the text compared below comes from the use
        // itself.
        items.rig.hub->ShowText("");
        slot->UseItem();
        EXPECT_EQ(!slot->used, c.consumed);
        EXPECT_EQ(!items.inventory->show, c.closes);
        EXPECT_EQ(items.inventory->useitem, c.useMode);
        EXPECT_EQ(items.Message(), c.message);
        EXPECT_TRUE(c.changed(items));
    }
}

class Items_Slots : public testing::Test {
protected:
    test::ItemRig items;
};

TEST_F(Items_Slots, BatteriesRechargeOnlyTheDevicesThatTakeThemAndPutAwayOneInUse)
{
    struct Case {
        const char* battery;
        const char* device;
        const char* message; // empty: nothing happens
        bool recharged;
    };
    // A device without a battery place says so for either kind of battery, as navultimate does.
    // One that takes batteries refuses only the wrong kind, as nav does with 18vbat. The gas mask
    // takes no part in this, so not even a message appears.
    const Case cases[] = {
        {"18vbat", "nav", "game.inv.navbatnotfit", false},
        {"18vbat", "navultimate", "game.inv.navnobatplace", false},
        {"18vbat", "veryfineradio", "game.inv.radionobatplace", false},
        {"bat", "nav310", "game.inv.navbatreplaced", true},
        {"bat", "navultimate", "game.inv.navnobatplace", false},
        {"bat", "fineradio", "game.inv.radiobatreplaced", true},
        {"bat", "veryfineradio", "game.inv.radionobatplace", false},
        {"bat", "supernv", "game.inv.nvgbatreplaced", true},
        {"bat", "finenvgoggles", "game.inv.nvgnobatplace", false},
        {"bat", "gasmask", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.battery) + " on " + c.device);
        // A new rig for every row, since a device left in use or a slot left filled would carry
        // over into the next pair.
        test::ItemRig fresh;
        CellScript* device = fresh.Take(c.device);
        CellScript* battery = fresh.Take(c.battery);
        ASSERT_NE(device, nullptr);
        ASSERT_NE(battery, nullptr);
        // Low but not empty, so that the device can still be used and a recharge to 100 is easy to
        // tell.
        device->battery = 10;
        device->UseItem();
        const bool inUse = fresh.status->s1 != 0 || fresh.status->s2 != 0;
        fresh.rig.hub->ShowText("");
        battery->DropOnto(*device);
        EXPECT_EQ(fresh.Message(), c.message);
        EXPECT_EQ(device->battery, c.recharged ? 100 : device->battery);
        // A refused battery must leave the charge short of 100 and stay in its slot; a fitted one
        // is used up.
        EXPECT_EQ(device->battery == 100, c.recharged);
        EXPECT_EQ(battery->used, !c.recharged);
        if (c.recharged && inUse) {
            // The device was put away while its battery was changed.
            EXPECT_EQ(fresh.status->s1, 0);
            EXPECT_EQ(fresh.status->s2, 0);
        }
    }
}

TEST_F(Items_Slots, ClippingTakesOnlyPapersAndCardsIntoTheFirstFreeEntry)
{
    CellScript* board = items.Take("clipboard");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->AddToClipboard("firstaid"));
    EXPECT_EQ(items.Message(), "game.inv.cncombine");
    // The first entry is filled by hand, so the next paper has to skip it and land in the second.
    board->clipboardItems[0] = "doc106";
    EXPECT_TRUE(board->AddToClipboard("doc173"));
    EXPECT_EQ(board->clipboardItems[1], "doc173");
    EXPECT_EQ(items.Message(), "game.inv.docadded");
    EXPECT_TRUE(board->AddToClipboard("key2"));
    EXPECT_EQ(items.Message(), "game.inv.itemadded");
    // With no entry free, even a paper of a kind that may be clipped is turned away, and the
    // message differs from the one for unsuitable items.
    std::fill(board->clipboardItems.begin(), board->clipboardItems.end(), "doc106");
    EXPECT_FALSE(board->AddToClipboard("1048_2"));
    EXPECT_EQ(items.Message(), "game.inv.noplaceforitems");
}

TEST_F(Items_Slots, WornArmourAndAWornItemRefuseToBeDroppedAHeldDeviceIsPutAwayFirst)
{
    CellScript* vest = items.Take("vest");
    // Taking the vest is enough to start putting it on, and the run gives it time to finish. Only
    // the fully worn state is checked against dropping.
    items.rig.RunFor(8.5);
    ASSERT_EQ(items.status->wearingVest, 2);
    vest->RemoveItem();
    EXPECT_TRUE(vest->used);
    EXPECT_EQ(items.Message(), "game.inv.cantdrop");

    CellScript* mask = items.Take("gasmask");
    mask->UseItem();
    // Removes the vest's refusal, which has the same text and would hide a missing one for the
    // mask.
    items.rig.hub->ShowText("");
    mask->RemoveItem();
    EXPECT_TRUE(mask->used);
    EXPECT_EQ(items.Message(), "game.inv.cantdrop");

    CellScript* radio = items.Take("radio");
    radio->UseItem();
    ASSERT_EQ(items.status->s2, 1);
    radio->RemoveItem();
    EXPECT_FALSE(radio->used);
    EXPECT_EQ(items.status->s2, 0);
}

TEST_F(Items_Slots, ADropWithoutItsTemplateKeepsTheItemAndSaysWhichIsMissing)
{
    struct Capture final : LogSink {
        std::vector<std::string> lines;
        void Write(const LogLine& line) override { lines.push_back(line.text); }
    };
    const auto capture = std::make_shared<Capture>();
    Log::AddSink(capture);
    CellScript* slot = items.Take("origami");
    ASSERT_NE(slot, nullptr);
    // Renames the item to something that has no template in the world, so the drop fails after the
    // slot was filled normally. The slot has to stay filled, or the item would be lost without
    // anything lying on the ground.
    slot->name = "unheardof";
    slot->RemoveItem();
    Log::RemoveSink(capture);
    EXPECT_TRUE(slot->used);
    EXPECT_NE(std::find(capture->lines.begin(), capture->lines.end(), "Cant Find: unheardof"), capture->lines.end());
}

TEST_F(Items_Slots, AnItemDroppedIntoARefiningMachineIsRegisteredOnce)
{
    GameObject& machine = items.rig.headless.scenes().CreateObject("914");
    auto& intake = machine.AddComponent<BoxCollider>();
    // Large enough to cover the place where the dropped item appears, so the drop alone registers
    // it.
    intake.SetSize(Vector3(6.0F));
    auto& vyr914 = machine.AddComponent<VYR914>();
    CellScript* slot = items.Take("key1");
    ASSERT_NE(slot, nullptr);
    slot->RemoveItem();
    ASSERT_EQ(vyr914.gameobjects.size(), 1U);
    // Offers the same object a second time, as overlapping triggers might. The list must not grow,
    // or one item would be refined twice.
    vyr914.AddToIntake(*vyr914.gameobjects[0]);
    EXPECT_EQ(vyr914.gameobjects.size(), 1U);
}

TEST_F(Items_Slots, AMovedSlotKeepsItsWornOrHeldPlace)
{
    CellScript* radio = items.Take("radio");
    ASSERT_NE(radio, nullptr);
    radio->UseItem();
    CellScript& empty = *items.slots[5];
    radio->DropOnto(empty);
    EXPECT_FALSE(radio->used);
    EXPECT_EQ(empty.name, "radio");
    // The status holds both a reference to the slot and its index. Both must follow the move,
    // because the old slot is now empty and could later be filled with something else.
    EXPECT_EQ(items.status->cs2.Get(), &empty);
    EXPECT_EQ(items.status->cellS2, 5);
}

TEST_F(Items_Slots, ADroppedClipboardWritesItsEntriesIntoItsWorldItem)
{
    CellScript* board = items.Take("clipboard");
    ASSERT_NE(board, nullptr);
    board->clipboardItems[0] = "doc173";
    // Leaves a gap at entry 1 to show how empty entries are written.
    board->clipboardItems[2] = "key5";
    board->RemoveItem();
    const LevelObject* dropped = nullptr;
    // The world item is found by its prefab name, and the saved entries are read from the
    // LevelObject on the same object.
    for (const ItemScript* lying : items.rig.headless.scenes().FindObjectsOfType<ItemScript>()) {
        if (lying->prefab == "clipboard") {
            dropped = lying->GetComponent<LevelObject>();
        }
    }
    ASSERT_NE(dropped, nullptr);
    // The gap is closed up: key5 follows doc173 directly, and the empty entries only leave bare
    // separators at the end.
    EXPECT_EQ(dropped->RoomID, "doc173::key5::::::::");
}

} // namespace
} // namespace facility
