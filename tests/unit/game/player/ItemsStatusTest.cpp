/*
 * Exercises the codes of worn and held items and their effects on the player. The tests write
 * codes through ChangeItem, set s1 by hand and call EquipItem, or use a cell as a player would,
 * then read back the codes, the overlay, the stamina flag, the batteries and the recorded cells. A
 * second fixture lets simulated time pass to follow the timer behind Start427 through its texts,
 * the transformation and the death. Each test gets its own ItemRig, so no worn state carries over.
 */
#include "game/player/ItemsStatus.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "tests/unit/game/player/ItemRig.hpp"

namespace facility {
namespace {

class Items_Equipment : public testing::Test {
protected:
    // Declared first because the references below are bound from it, and members initialise in
    // declaration order.
    test::ItemRig items;
    ItemsStatus& status = *items.status;
    Stamina& stamina = *items.rig.stamina;
};

TEST_F(Items_Equipment, TheSameCodeTakesTheItemOffAndAnotherReplacesItWithoutACodeZeroStep)
{
    status.ChangeItem(1, 2);
    EXPECT_EQ(status.s1, 2);
    EXPECT_TRUE(stamina.infinityStamina);
    EXPECT_TRUE(status.overlay->activeSelf());

    status.ChangeItem(1, 1);
    EXPECT_EQ(status.s1, 1);
    // No code-0 step ran between: the unlimited stamina of code 2 is still on.
    EXPECT_TRUE(stamina.infinityStamina);

    // Code 1 is already worn, so asking for it again sets s1 to 0 and runs the code-0 step, which
    // clears both the stamina flag left over from code 2 and the overlay.
    status.ChangeItem(1, 1);
    EXPECT_EQ(status.s1, 0);
    EXPECT_FALSE(stamina.infinityStamina);
    EXPECT_FALSE(status.overlay->activeSelf());

    // The first argument picks the slot. 3 names neither s1 nor s2, so code 5 is dropped.
    status.ChangeItem(3, 5);
    EXPECT_EQ(status.s1, 0);
    EXPECT_EQ(status.s2, 0);
}

TEST_F(Items_Equipment, EveryCodeZeroStepRestoresStaminaDrainWhateverWasWorn)
{
    for (const int worn : {0, 1, 3, 9, 10}) {
        SCOPED_TRACE(worn);
        status.s1 = worn;
        status.EquipItem();
        // Set by hand after the item is on, so the check below does not depend on which worn codes
        // touch the flag themselves. The 0 in the list covers a zero step taken with nothing worn.
        stamina.infinityStamina = true;
        status.s1 = 0;
        status.EquipItem();
        EXPECT_FALSE(stamina.infinityStamina);
        EXPECT_EQ(status.old_s1, 0);
    }
}

TEST_F(Items_Equipment, CodesOutOfRangeChangeNothing)
{
    // Writing s1 directly bypasses ChangeItem, so EquipItem itself meets the bad code, once above
    // the range and once below it.
    status.s1 = 12;
    status.EquipItem();
    EXPECT_FALSE(status.overlay->activeSelf());
    status.s1 = -1;
    status.EquipItem();
    EXPECT_FALSE(status.overlay->activeSelf());
}

TEST_F(Items_Equipment, GogglesWithoutARecordedSlotFallBackToNothing)
{
    // Only the code is set, so cs1 holds no cell whose battery could be drained. EquipItem then
    // resets s1 to 0 and leaves the repeating battery call unscheduled.
    status.s1 = 4;
    status.EquipItem();
    EXPECT_EQ(status.s1, 0);
    EXPECT_FALSE(status.IsInvoking("updateBattery"));
}

TEST_F(Items_Equipment, GogglesCostOneUnitWhenPutOnAndOneEveryTwoSeconds)
{
    CellScript* goggles = items.Take("nvgoggles");
    ASSERT_NE(goggles, nullptr);
    goggles->UseItem();
    EXPECT_EQ(status.s1, 4);
    EXPECT_EQ(goggles->battery, 99);
    // Two drains fall in 4 s at one every 2 s, taking 99 to 97. The second UseItem takes the
    // goggles off, and a further 4 s must leave 97 untouched.
    items.rig.RunFor(4.0);
    EXPECT_EQ(goggles->battery, 97);
    goggles->UseItem();
    EXPECT_EQ(status.s1, 0);
    items.rig.RunFor(4.0);
    EXPECT_EQ(goggles->battery, 97);
}

TEST_F(Items_Equipment, ARecordedHazmatSuitIsDroppedByTheCodeZeroStep)
{
    CellScript* suit = items.Take("hazmat");
    ASSERT_NE(suit, nullptr);
    // No UseItem is called here: the suit ends up worn by itself some time after it is taken, and
    // 8.5 s is long enough for that.
    items.rig.RunFor(8.5);
    ASSERT_EQ(status.s1, ItemsStatus::Hazmat);
    // The zero step releases the item through its recorded cell, so the cell is filled in before
    // the code is cleared.
    status.cs1 = suit;
    status.s1 = 0;
    status.EquipItem();
    EXPECT_FALSE(suit->used);
}

TEST_F(Items_Equipment, WithTheSuitOnAMaskIsRefusedAndTappingADifferentWornItemTakesTheOldOneOffFirst)
{
    CellScript* mask = items.Take("gasmask");
    CellScript* heavy = items.Take("heavygasmask");
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(heavy, nullptr);
    // Only the code is set, which leaves cs1 empty. The refusal must change neither, hence the
    // null check after the message.
    status.s1 = ItemsStatus::Hazmat;
    mask->UseItem();
    EXPECT_EQ(items.Message(), "You cannot equip an item until you remove the hazmat.");
    EXPECT_EQ(status.s1, ItemsStatus::Hazmat);
    EXPECT_EQ(status.cs1.Get(), nullptr);

    status.s1 = 0;
    mask->UseItem();
    EXPECT_EQ(status.s1, 1);
    EXPECT_EQ(status.cs1.Get(), mask);
    // The mask is still worn here. Its removal must not leave the slot at 0: code, cell and slot
    // number all end up as those of the new item.
    heavy->UseItem();
    EXPECT_EQ(status.s1, 9);
    EXPECT_EQ(status.cs1.Get(), heavy);
    EXPECT_EQ(status.cellS1, heavy->cell);
    heavy->UseItem();
    EXPECT_EQ(status.s1, 0);
}

TEST_F(Items_Equipment, LoadSaveResolvesTheWornAndHeldSlotsEachOnItsOwn)
{
    // One saved state and the slots it should resolve to. The codes s1 and s2 say whether
    // something is worn or held, and cellS1 and cellS2 say in which slot.
    struct Case {
        const char* name;
        int s1, s2, cellS1, cellS2;
        int wornSlot, heldSlot; // -1: none
    };
    // Slot 0 is a real slot, so a slot number cannot mean "none"; only a code of 0 does. In the
    // last row slots 4 and 5 are therefore ignored.
    const Case cases[] = {
        {"a radio in slot 0, nothing worn", 0, 1, 0, 0, -1, 0},
        {"a mask and a radio", 1, 1, 2, 3, 2, 3},
        {"nothing at all", 0, 0, 4, 5, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so cells resolved by the case before cannot satisfy this one.
        test::ItemRig fresh;
        fresh.status->s1 = c.s1;
        fresh.status->s2 = c.s2;
        fresh.status->cellS1 = c.cellS1;
        fresh.status->cellS2 = c.cellS2;
        fresh.status->LoadSave();
        EXPECT_EQ(fresh.status->cs1.Get(), c.wornSlot < 0 ? nullptr : fresh.slots[c.wornSlot]);
        EXPECT_EQ(fresh.status->cs2.Get(), c.heldSlot < 0 ? nullptr : fresh.slots[c.heldSlot]);
    }
}

class Items_Amulet : public testing::Test {
protected:
    // SetUp runs after the members are built, so the seed fixes the random draws made from here
    // on, not those made while the rig was constructed.
    void SetUp() override { Random::InitState(3); }

    test::ItemRig items;
    ItemsStatus& status = *items.status;
    Health& health = *items.rig.health;
};

TEST_F(Items_Amulet, ItsTextsShowOnceAndFromSixMinutesItTransformsWhateverItsSwitchSays)
{
    status.Start427();
    items.rig.RunFor(60.6);
    EXPECT_EQ(items.Message(), "game.vyr427.a1");
    EXPECT_FLOAT_EQ(status.timer427, 61.5F);
    // Blanking the message makes a repeat visible: if the first text were shown again within 10 s,
    // it would no longer be empty.
    items.rig.hub->ShowText("");
    items.rig.RunFor(10.0);
    EXPECT_EQ(items.Message(), "");

    // Jumps to six minutes (360 s) instead of simulating them. With the switch off the timer must
    // still advance, unlike before six minutes.
    status.timer427 = 360.0F;
    status.using427 = false;
    items.rig.RunFor(1.1);
    EXPECT_GE(status.timer427, 361.5F);
    EXPECT_EQ(items.Message(), "game.vyr427.a3");
    EXPECT_LT(health.Bloodloss, Health::DeathThreshold);
}

TEST_F(Items_Amulet, ItKillsAtSevenMinutesOnce)
{
    status.Start427();
    // One second short of seven minutes (420 s), so 1.1 s is enough to cross it.
    status.timer427 = 419.0F;
    items.rig.RunFor(1.1);
    EXPECT_GE(health.Bloodloss, Health::DeathThreshold);
    EXPECT_EQ(health.deathMSG, "game.vyr427.death");
}

TEST_F(Items_Amulet, SwitchedOffBeforeSixMinutesItStopsTicking)
{
    status.Start427();
    items.rig.RunFor(2.0);
    const float timer = status.timer427;
    status.using427 = false;
    items.rig.RunFor(2.0);
    EXPECT_FLOAT_EQ(status.timer427, timer);
}

} // namespace
} // namespace facility
