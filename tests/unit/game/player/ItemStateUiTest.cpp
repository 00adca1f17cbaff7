/*
 * Times the use of items that take a while: first aid kits, vests and the hazmat suit. Taking or
 * using such an item starts a meter that holds the player in place, fills step by step, and
 * applies the effect only at the end. The tests run simulated time to just before and just after
 * the moments that matter, then read the slot, the injuries and the worn gear. Runs of 8.5 seconds
 * appear throughout because the effect comes at 8.4.
 */
#include "game/player/ItemStateUi.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "tests/unit/game/player/ItemRig.hpp"

namespace facility {
namespace {

class Items_Meter : public testing::Test {
protected:
    // A fixed seed makes the shared random draws the same on every run, so a result that depends
    // on one does not vary.
    void SetUp() override { Random::InitState(7); }

    // The kit taken and used from its slot; the meter starts at once.
    CellScript& Use(const std::string& id)
    {
        CellScript* slot = items.Take(id);
        EXPECT_NE(slot, nullptr) << id;
        slot->UseItem();
        return *slot;
    }
    [[nodiscard]] int ShownSteps() const { return test::PlayerRig::ShownPips(items.meter->metters); }

    test::ItemRig items;
    Health& health = *items.rig.health;
};

TEST_F(Items_Meter, TheTwentiethStepShowsAtEightSecondsAndTheKitHealsAtEightPointFourNeverEarlier)
{
    health.Injuries = 2.0F;
    CellScript& kit = Use("firstaid");
    EXPECT_TRUE(items.meter->gameObject().activeSelf());
    EXPECT_TRUE(items.inventory->useitem);
    EXPECT_FALSE(items.controller->enabled());

    // The checks fall at 7.95, 8.05, 8.35 and 8.45 s, close around the last step at 8.0 and the
    // effect at 8.4. Between those two moments the meter is full but the kit is still in its slot
    // and the injuries are unchanged.
    items.rig.RunFor(7.95);
    EXPECT_EQ(ShownSteps(), 19);
    items.rig.RunFor(0.1);
    EXPECT_EQ(ShownSteps(), 20);
    EXPECT_EQ(kit.name, "firstaid");
    EXPECT_FLOAT_EQ(health.Injuries, 2.0F);
    items.rig.RunFor(0.3);
    EXPECT_EQ(kit.name, "firstaid");
    items.rig.RunFor(0.1);
    EXPECT_FALSE(kit.used);
    EXPECT_LT(health.Injuries, 2.0F);
    EXPECT_FALSE(items.inventory->useitem);
    EXPECT_FALSE(items.meter->gameObject().activeSelf());
    // The controller is switched off while the meter runs, so it has to be on again here or the
    // player could not move.
    EXPECT_TRUE(items.controller->enabled());
}

TEST_F(Items_Meter, TabCancelsTheMeterWithoutItsEffectAndFreesThePlayer)
{
    health.Injuries = 2.0F;
    // Set away from 19 beforehand, so the final check shows that the value is written back.
    items.rig.stamina->maxStamina = 5;
    CellScript& kit = Use("firstaid");
    items.rig.RunFor(4.0);
    items.rig.Frame({InputEvent::Key(KeyCode::Tab, true), InputEvent::Key(KeyCode::Tab, false)});
    // Brings the total to 10 s, well past the 8.4 at which a meter still running would have healed
    // the player and used up the kit.
    items.rig.RunFor(6.0);
    EXPECT_TRUE(kit.used);
    EXPECT_FLOAT_EQ(health.Injuries, 2.0F);
    EXPECT_TRUE(items.controller->enabled());
    EXPECT_FALSE(items.inventory->useitem);
    EXPECT_EQ(items.rig.stamina->maxStamina, 19);
}

TEST_F(Items_Meter, FirstAidBandsLeaveTheInjuriesTheyShouldWithTheirText)
{
    struct Case {
        const char* name;
        const char* kit;
        float injuries;
        float after;
        const char* text;
    };
    // The kit, the level of injury and the text belong together, so a moved band limit shows in
    // the text as well as in the number. The result is not always lower: a plain kit on a wound of
    // 0.2 leaves 0.5.
    const Case cases[] = {
        {"slight wound", "firstaid", 0.2F, 0.5F, "game.inv.firstaid.a5"},
        {"light wound", "firstaid", 0.8F, 0.5F, "game.inv.firstaid.a4"},
        {"fine kit on a medium wound", "finefirstaid", 2.5F, 0.5F, "game.inv.finefirstaid.a3"},
        {"fine kit on a deep wound", "finefirstaid", 3.5F, 1.5F, "game.inv.finefirstaid.a2"},
        {"fine kit on a small wound", "finefirstaid", 1.5F, 0.0F, "game.inv.finefirstaid.a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ItemRig fresh;
        fresh.rig.health->Injuries = c.injuries;
        CellScript* slot = fresh.Take(c.kit);
        ASSERT_NE(slot, nullptr);
        slot->UseItem();
        fresh.rig.RunFor(8.5);
        EXPECT_FLOAT_EQ(fresh.rig.health->Injuries, c.after);
        EXPECT_EQ(fresh.Message(), c.text);
        EXPECT_FALSE(slot->used);
    }
}

TEST_F(Items_Meter, AKitAtFullHealthSaysSoAndStaysInItsSlot)
{
    CellScript& kit = Use("firstaid");
    // The injuries are left at their starting value, so the kit has nothing to treat: the use ends
    // with a message, and neither the meter nor the slot changes.
    EXPECT_EQ(items.Message(), "game.inv.firstaid");
    EXPECT_FALSE(items.meter->gameObject().activeSelf());
    EXPECT_TRUE(kit.used);
}

TEST_F(Items_Meter, AVestGoesOnAfterItsPickUpAndComesOffAndDropsWhenUsedAgain)
{
    CellScript* vest = items.Take("vest");
    ASSERT_NE(vest, nullptr);
    // No use is needed: picking the vest up starts the meter by itself.
    EXPECT_TRUE(items.meter->gameObject().activeSelf());
    items.rig.RunFor(8.5);
    EXPECT_EQ(items.status->wearingVest, 2);
    EXPECT_EQ(items.Message(), "game.inv.vest.a2");

    vest->UseItem();
    items.rig.RunFor(8.5);
    // The state reads 2 while the vest is worn and 1 once it has come off, so a test for a worn
    // vest cannot simply ask for a value above zero.
    EXPECT_EQ(items.status->wearingVest, 1);
    EXPECT_FALSE(vest->used);
    bool dropped = false;
    for (const ItemScript* lying : items.rig.headless.scenes().FindObjectsOfType<ItemScript>()) {
        dropped = dropped || lying->prefab == "vest";
    }
    EXPECT_TRUE(dropped);
}

TEST_F(Items_Meter, TheHazmatSuitGoesOnAfterPickUpOverGogglesTakingThemOffFirst)
{
    CellScript* goggles = items.Take("nvgoggles");
    ASSERT_NE(goggles, nullptr);
    goggles->UseItem();
    ASSERT_EQ(items.status->s1, 4);
    // Confirms that the goggles' battery timer is running, so that finding it stopped later proves
    // the suit ended it.
    ASSERT_TRUE(items.status->IsInvoking("updateBattery"));

    ASSERT_NE(items.Take("hazmat"), nullptr);
    items.rig.RunFor(8.5);
    // Goggles and suit share this one field, so the suit replaces the goggles' value of 4. Their
    // battery timer has to stop with them, or it would go on running for goggles no longer worn.
    EXPECT_EQ(items.status->s1, ItemsStatus::Hazmat);
    EXPECT_FALSE(items.status->IsInvoking("updateBattery"));
    EXPECT_TRUE(items.status->overlay->activeSelf());
}

} // namespace
} // namespace facility
