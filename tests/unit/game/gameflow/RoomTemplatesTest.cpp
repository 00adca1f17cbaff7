/*
 * Checks the hub that stands between the player's input and the world: what a tap does to the
 * targets in hand, which messages appear and for how long, when a save is granted, and how the hub
 * is reached through its shared instance. Most tests build a fresh Hub scene whose button and item
 * are already set as targets, change a field or two on the doubles, and call Tap or let time run.
 * The doubles record the calls they receive, so results are read from them and from the hub's
 * shown text. Since the instance is shared by the whole process, the order in which hubs wake and
 * go matters.
 */
#include "game/gameflow/RoomTemplates.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/GM.hpp"
#include "game/interfaces/DiseasePatient.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"
#include "tests/unit/game/gameflow/HubTexts.hpp"

namespace facility {
namespace {

using test::StandInButton;
using test::StandInDoor;

// The hub with a player, the two icons, a code panel, an inventory, one door button and one item.
struct Hub {
    test::HeadlessEngine engine;
    // Refers into the engine above, which therefore has to be declared first.
    SceneManager& scenes = engine.scenes();
    RoomTemplates* hub = nullptr;
    StandInDoor* door = nullptr;
    StandInButton* button = nullptr;
    test::StandInItem* item = nullptr;
    test::StandInInventory* inventory = nullptr;
    test::StandInIcon* hand = nullptr;
    test::StandInIcon* pickUp = nullptr;
    test::StandInCodePanel* panel = nullptr;

    // build.current() is the object being built at that moment, so each one is fetched before the
    // next build.Object call. Button and item stand about 1.4 and 2 units from the player, within
    // the 5 units at which targets are dropped.
    Hub()
    {
        test::SceneBuilder build(scenes);
        build.Object("Player").Tag("Player");
        inventory = &build.Add<test::StandInInventory>();
        build.Object("Hand").Tag("handsymbol");
        hand = &build.Add<test::StandInIcon>();
        build.Object("PickUp").Tag("pickupsymbol");
        pickUp = &build.Add<test::StandInIcon>();
        // Starts hidden, so that a test can tell when the hub opens it.
        build.Object("KeyPad").Inactive();
        panel = &build.Add<test::StandInCodePanel>();
        GameObject& panelObject = build.current();
        build.Object("Door").At({1.0F, 0.0F, 0.0F});
        door = &build.Add<StandInDoor>();
        build.Object("Button").At({1.0F, 0.0F, 1.0F});
        button = &build.Add<StandInButton>();
        button->target = door;
        GameObject& buttonObject = build.current();
        build.Object("key1").At({0.0F, 0.0F, 2.0F});
        item = &build.Add<test::StandInItem>();
        GameObject& itemObject = build.current();
        build.Object("Hub");
        hub = &build.Add<RoomTemplates>();
        hub->keypadhud = panelObject;
        // Sets both targets directly, as if the player already had the button and the item in
        // reach.
        hub->usehand = buttonObject;
        hub->pickuphand = itemObject;
        test::GiveHubTexts(scenes, *hub);
        engine.Step();
    }
};

TEST(Gameflow_Hub, HubWithoutSeedDrawsOneAndAPresetSeedStays)
{
    test::HeadlessEngine engine;
    RoomTemplates& drawn = engine.scenes().CreateObject("Hub").AddComponent<RoomTemplates>();
    // The seed is there straight after AddComponent, without a frame in between. The lower bound
    // is included and the upper one is not.
    EXPECT_GE(drawn.GeneratorSeed, 1111111);
    EXPECT_LT(drawn.GeneratorSeed, 9999999);
    EXPECT_EQ(RoomTemplates::instance.Get(), &drawn);

    GameObject& inactive = engine.scenes().CreateObject("Preset");
    // The component is added while the object is inactive, so the seed can be set before the hub
    // wakes; on an active object it would already have drawn its own.
    inactive.SetActive(false);
    RoomTemplates& preset = inactive.AddComponent<RoomTemplates>();
    preset.GeneratorSeed = 42;
    inactive.SetActive(true);
    EXPECT_EQ(preset.GeneratorSeed, 42);
    EXPECT_EQ(RoomTemplates::instance.Get(), &preset) << "a later hub replaces an earlier one";

    engine.scenes().Destroy(preset.gameObject());
    // Destruction is complete after the next frame. The instance is then empty and does not fall
    // back to the first hub, which still exists.
    engine.Step();
    EXPECT_FALSE(RoomTemplates::instance);
}

TEST(Gameflow_Hub, TheHandSymbolIsTheActiveTaggedObjectAndAGoneOrHiddenOneIsLookedForAgain)
{
    Hub hub;
    GameObject& first = hub.hand->gameObject();
    EXPECT_EQ(RoomTemplates::HandSymbol(hub.scenes), &first);

    GameObject& second = hub.scenes.CreateObject("SecondHand");
    second.SetTag("handsymbol");
    EXPECT_EQ(RoomTemplates::HandSymbol(hub.scenes), &first) << "the symbol found first is kept";
    first.SetActive(false);
    EXPECT_EQ(RoomTemplates::HandSymbol(hub.scenes), &second) << "an inactive symbol is looked for again";
    hub.scenes.Destroy(second);
    hub.engine.Step();
    // At this point the first symbol is inactive and the second destroyed, so the search finds
    // nothing; the null result is not kept, as the next lookup shows.
    EXPECT_EQ(RoomTemplates::HandSymbol(hub.scenes), nullptr) << "none is left";
    first.SetActive(true);
    EXPECT_EQ(RoomTemplates::HandSymbol(hub.scenes), &first);

    // The shared instance still is the first world's hub, and the symbol it keeps is active again.
    // The lookup has to compare the scenes, or it would hand out an object of the wrong world.
    test::HeadlessEngine elsewhere;
    GameObject& other = elsewhere.scenes().CreateObject("OtherHand");
    other.SetTag("handsymbol");
    EXPECT_EQ(RoomTemplates::HandSymbol(elsewhere.scenes()), &other) << "another world's hub does not answer";
}

TEST(Gameflow_Hub, TapWithBothTargetsUsesTheButtonAndPicksUpTheItemInOneFrame)
{
    Hub hub;
    hub.hub->Tap();
    // A single use with both flags false is the plain case; the elevator test below shows when the
    // first flag becomes true.
    EXPECT_EQ(hub.door->uses, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(hub.inventory->taken, std::vector<std::string>{"key1"});
    EXPECT_FALSE(hub.hub->usehand);
    EXPECT_TRUE(hub.hand->hidden);
}

TEST(Gameflow_Hub, TapOnAKeycardDoorKeepsTheTargetUntilTheCardIsGoodEnough)
{
    Hub hub;
    hub.door->level = 3;
    hub.hub->UseKeyCard = 2;
    hub.hub->Tap();
    EXPECT_TRUE(hub.hub->usehand);
    hub.hub->UseKeyCard = 3;
    hub.hub->Tap();
    EXPECT_FALSE(hub.hub->usehand);
    // The door is used on both taps, also with card 2 on level 3. The hub leaves the refusal to
    // the door and only decides whether the target is kept for another try.
    EXPECT_EQ(hub.door->uses.size(), 2U);
}

TEST(Gameflow_Hub, TapOnACodedDoorOpensTheCodePanelInstead)
{
    Hub hub;
    // A door with a code name is not used at all; the panel receives the door instead, so that it
    // knows what to open.
    hub.door->code = "AccessCode";
    hub.hub->Tap();
    EXPECT_TRUE(hub.door->uses.empty());
    EXPECT_EQ(hub.panel->coded, hub.door);
    EXPECT_TRUE(hub.panel->gameObject().activeSelf());
}

TEST(Gameflow_Hub, TapOnAnElevatorButtonFollowsTheCabin)
{
    struct Case {
        const char* name;
        float timer;
        int cabinFloor;
        int buttonFloor;
        bool open;
        std::vector<std::pair<bool, bool>> uses;
        std::string line;
        bool keepsTarget;
    };
    // A timer above 0 means the cabin is travelling, and the tap then only shows a line. With the
    // cabin on the button's floor the door is used with its first flag true, unless it is open
    // already. With the cabin elsewhere it is called with both flags false, and only this case
    // drops the target. Floor 0 marks a button without a floor, which shows no line.
    const Case cases[] = {
        {"travelling, floor button", 3.0F, 1, 2, false, {}, "game.elevator.a1", true},
        {"travelling, cabin button", 3.0F, 1, 0, false, {}, "", true},
        {"cabin here, door closed", 0.0F, 2, 2, false, {{true, false}}, "game.elevator.a2", true},
        {"cabin here, door open", 0.0F, 2, 2, true, {}, "game.elevator.a2", true},
        {"cabin elsewhere", 0.0F, 1, 2, false, {{false, false}}, "game.elevator.a3", false},
        {"cabin elsewhere, no floor", 0.0F, 1, 0, false, {{false, false}}, "", false},
    };
    for (const Case& test : cases) {
        Hub hub;
        // Without an item in reach the tap concerns the button alone.
        hub.hub->pickuphand = nullptr;
        hub.door->elevator = true;
        hub.door->timer = test.timer;
        hub.door->floor = test.cabinFloor;
        hub.door->open = test.open;
        hub.button->floorNumber = test.buttonFloor;
        hub.hub->Tap();
        EXPECT_EQ(hub.door->uses, test.uses) << test.name;
        EXPECT_EQ(hub.hub->ShownText(), test.line) << test.name;
        EXPECT_EQ(static_cast<bool>(hub.hub->usehand), test.keepsTarget) << test.name;
    }
}

TEST(Gameflow_Hub, TapOnAnUnpoweredButtonSaysSoAndAnUnusableItemStays)
{
    Hub hub;
    // With no target the button counts as unpowered, and cardReader only picks which of the two
    // lines is shown.
    hub.button->target = nullptr;
    hub.button->cardReader = true;
    hub.item->inReach = false;
    hub.hub->Tap();
    EXPECT_EQ(hub.hub->ShownText(), "game.ds.keyNothing");
    EXPECT_TRUE(hub.inventory->taken.empty());

    hub.button->cardReader = false;
    hub.item->inReach = true;
    // Being out of reach above and ignoring the player here each prevent the pick-up alone. The
    // second tap still finds the button, so an unpowered one stays the target.
    hub.item->ignoresPlayer = true;
    hub.hub->Tap();
    EXPECT_EQ(hub.hub->ShownText(), "game.ds.buttonNothing");
    EXPECT_TRUE(hub.inventory->taken.empty());
}

TEST(Gameflow_Hub, EveryMessageClearsFiveSecondsAfterItAndOlderTimersClearNewerLines)
{
    Hub hub;
    hub.hub->ShowText("first");
    hub.engine.RunFor(4.0);
    // Shown at 4 seconds, so its own timer would run until 9. At 4.9 it still stands; at 5.1 the
    // timer of "first", due at 5, has cleared it.
    hub.hub->ShowText("second");
    hub.engine.RunFor(0.9);
    EXPECT_EQ(hub.hub->ShownText(), "second");
    hub.engine.RunFor(0.2);
    EXPECT_EQ(hub.hub->ShownText(), "") << "the first message's timer clears the second line";
}

TEST(Gameflow_Hub, TargetsFartherThanFiveUnitsAreDroppedWithinTwoSeconds)
{
    Hub hub;
    // Moves the item from 2 to 6 units away, past the limit of 5. The wait of 2.1 seconds is just
    // longer than the two seconds within which the hub has to notice.
    hub.item->transform().SetPosition({0.0F, 0.0F, 6.0F});
    hub.engine.RunFor(2.1);
    EXPECT_FALSE(hub.hub->pickuphand);
    EXPECT_TRUE(hub.pickUp->hidden);
    EXPECT_EQ(hub.pickUp->caption, "");
    EXPECT_TRUE(hub.hub->usehand) << "the button stands within reach";
    EXPECT_FALSE(hub.hand->hidden);
}

// allowed answers whether a save may be tried, works is the result of trying. The count goes up on
// each try, failed ones included.
struct Saves final : Behaviour, SavedGames {
    FACILITY_STAND_IN(Saves)
    bool allowed = true;
    bool works = true;
    int saves = 0;
    [[nodiscard]] bool IsSaveAllowed() const override { return allowed; }
    [[nodiscard]] bool HeldCanMove173() const override { return true; }
    void SetCanSave(bool can) override { allowed = can; }
    [[nodiscard]] std::string CurrentSaveName() const override { return {}; }
    bool Save() override
    {
        ++saves;
        return works;
    }
    void SetSaveName(const std::string& /*name*/) override {}
    bool LoadGame(const std::string& /*name*/) override { return false; }
    bool SaveGame(const std::string& /*name*/) override { return true; }
};

// Only the blood loss varies between tests; the other answers are fixed so that they do not
// influence the result.
struct Vitals final : Behaviour, DiseasePatient {
    FACILITY_STAND_IN(Vitals)
    float blood = 0.0F;
    [[nodiscard]] int maxStamina() const override { return 19; }
    void ChangeMaxStamina(int /*max*/) override {}
    [[nodiscard]] int staminaPips() const override { return 19; }
    [[nodiscard]] bool using427() const override { return false; }
    [[nodiscard]] float timer427() const override { return 0.0F; }
    void SetHeartbeatInfection(float /*infection*/) override {}
    void HoldBlur(float /*amount*/) override {}
    [[nodiscard]] float Bloodloss() const override { return blood; }
    void ChangeHealthWithoutBlood(float /*damage*/, const std::string& /*message*/) override {}
    void Cough() override {}
};

TEST(Gameflow_Hub, SaveMonitorSavesOnlyOnEuclidAndSaysWhetherItWorked)
{
    const Color green{0.0F, 1.0F, 0.0F, 1.0F};
    const Color red{1.0F, 0.0F, 0.0F, 1.0F};
    struct Case {
        const char* name;
        bool easy, normal, hard;
        float blood;
        bool allowed, works;
        std::string_view answer;
        Color color;
        int saves;
    };
    // The flags easy, normal and hard stand for Safe, Euclid and Keter, and a map file sets none
    // of them. A blood loss of 100 counts as dead and is answered before any save. A failed write
    // and a forbidden save show the same text, so only the count tells them apart: 1 for the
    // first, 0 for the second.
    const Case cases[] = {
        {"Euclid", false, true, false, 0.0F, true, true, "Saved", green, 1},
        {"Euclid, write failed", false, true, false, 0.0F, true, false, "Can't save now", red, 1},
        {"Euclid, not now", false, true, false, 0.0F, false, true, "Can't save now", red, 0},
        {"Euclid, dead", false, true, false, 100.0F, true, true, "You died", red, 0},
        {"Safe", true, false, false, 0.0F, true, true, "You cant save", red, 0},
        {"Keter", false, false, true, 0.0F, true, true, "You cant save", red, 0},
        {"map file", false, false, false, 0.0F, true, true, "You cant save", red, 0},
    };
    for (const Case& test : cases) {
        Hub hub;
        GM& gm = hub.scenes.CreateObject("GM").AddComponent<GM>();
        gm.easy = test.easy;
        gm.normal = test.normal;
        gm.hard = test.hard;
        Saves& saves = hub.scenes.CreateObject("SaveLoad").AddComponent<Saves>();
        saves.allowed = test.allowed;
        saves.works = test.works;
        // Added for living cases too, as the hub reads the blood loss from this component.
        hub.scenes.CreateObject("Vitals").AddComponent<Vitals>().blood = test.blood;
        hub.hub->SaveMonitor();
        const ui::Text& answer = *hub.hub->saveMonitor->GetComponent<ui::Text>();
        EXPECT_EQ(answer.text, test.answer) << test.name;
        EXPECT_EQ(answer.color, test.color) << test.name;
        EXPECT_EQ(saves.saves, test.saves) << test.name;
    }
}

TEST(Gameflow_Hub, DiseaseTimersTickEveryHalfSecondOnTheSharedStream)
{
    Hub hub;
    hub.scenes.CreateObject("Vitals").AddComponent<Vitals>();
    hub.hub->VYR1025state[1] = 1.0F;
    ScriptedDrawSource draws{0, 1};
    // Installed after the hub is built, so that whatever it draws at its start does not use up the
    // two scripted values.
    ScopedDrawSource scripted(Random::Shared(), draws);
    hub.engine.RunFor(1.0);
    // One second holds two ticks half a second apart, and both draws are gone by then. The check
    // also fails if the timers draw from another stream than the shared one.
    EXPECT_EQ(draws.Remaining(), 0U);
    EXPECT_EQ(hub.hub->ShownText(), "game.vyr1162.a1");
}

} // namespace
} // namespace facility
