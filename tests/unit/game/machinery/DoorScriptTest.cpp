/*
 * Checks one door at a time through its public calls: who may open it, how long a move locks it,
 * when it stops blocking the way, when it closes by itself and whether it draws a random number at
 * its start. The tests build a DoorRig, set the door's fields, run a frame where the door has to
 * start, then set the hub and call the door. Time is advanced by hand, with checks just before and
 * just after an expected change, so a shifted delay fails on one side.
 */
#include "game/machinery/DoorScript.hpp"

#include <gtest/gtest.h>

#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/RecordingDrawSource.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/ChamberSeal.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

using test::DoorRig;

// A chamber seal whose answer the test sets through shut. It is a Behaviour as well, so it can sit
// on a scene object where the door finds it.
struct StandInChamber final : Behaviour, ChamberSeal {
    static const ComponentType& StaticType()
    {
        static const ComponentType type = ComponentType::Define<StandInChamber>("StandInChamber");
        return type;
    }
    [[nodiscard]] const ComponentType& Type() const override { return StaticType(); }
    bool shut = true;
    [[nodiscard]] bool closed() const override { return shut; }
};

TEST(Door_Access, ThePlayersUseFollowsTheAccessRules)
{
    // None places no chamber at all, which the door treats differently from an open one: the
    // second checkpoint opens without a chamber but refuses while one stands open.
    enum class Chamber { None, Open, Closed };
    struct Case {
        const char* name;
        std::string hand;
        bool checkpoint;
        bool checkpoint2;
        int key;
        // Value put in the hub's UseKeyCard: 0 stands for no card, -1 for the VYR-860 item, a
        // positive number for a card of that level. With key 3, card 0 asks for a key, card 2 is
        // refused as too low and card 5 opens.
        int card;
        std::string usedHand;
        bool lockdown;
        Chamber chamber;
        bool opens;
        std::string message;
        std::string clip;
    };
    const Case cases[] = {
        {"a plain door opens with a button press", "", false, false, 0, 0, "", true, Chamber::None, true, "",
         "pressed"},
        {"the scanner takes its hand", "hand", false, false, 0, 0, "hand", true, Chamber::None, true, "game.ds.dna",
         ""},
        {"the scanner refuses another hand", "hand", false, false, 0, 0, "hand2", true, Chamber::None, false,
         "game.ds.dnaDenied", ""},
        {"a checkpoint wants a card", "", true, false, 0, 0, "", false, Chamber::None, false, "game.ds.keyRequired",
         ""},
        {"a checkpoint is dead in the lockdown", "", true, false, 0, 1, "", true, Chamber::None, false,
         "game.ds.keyNothing", "keyfailed"},
        {"a key-0 checkpoint opens for the VYR-860 item", "", true, false, 0, -1, "", false, Chamber::None, true, "",
         "pressed"},
        {"the second checkpoint is dead while the chamber is open", "", false, true, 0, 3, "", false, Chamber::Open,
         false, "game.ds.keyNothing", "keyfailed"},
        {"the second checkpoint opens once the chamber is closed", "", false, true, 0, 3, "", true, Chamber::Closed,
         true, "", "pressed"},
        {"the second checkpoint ignores a missing chamber and the lockdown", "", false, true, 0, 3, "", true,
         Chamber::None, true, "", "pressed"},
        {"a keycard door without a card", "", false, false, 3, 0, "", true, Chamber::None, false, "game.ds.needKey",
         ""},
        {"a keycard door refuses a lower card", "", false, false, 3, 2, "", true, Chamber::None, false,
         "game.ds.highKey", "keyfailed"},
        {"a keycard door refuses the VYR-860 item", "", false, false, 2, -1, "", true, Chamber::None, false,
         "game.ds.highKey", "keyfailed"},
        {"a keycard door takes a higher card", "", false, false, 3, 5, "", true, Chamber::None, true,
         "game.ds.keyEntered", "keyentered"},
        {"a checkpoint with a level takes that card", "", true, false, 4, 4, "", false, Chamber::None, true,
         "game.ds.keyEntered", "keyentered"},
    };
    for (const Case& test : cases) {
        // Each case gets its own rig, so neither the lock nor the open state of one use reaches
        // the next.
        SCOPED_TRACE(test.name);
        DoorRig rig;
        DoorScript& door = rig.Door("Door");
        door.hand = test.hand;
        door.checkpoint = test.checkpoint;
        door.checkpoint2 = test.checkpoint2;
        door.key = test.key;
        if (test.chamber != Chamber::None) {
            auto& chamber =
                rig.scenes.CreateObject("room008", &rig.mapRoot->transform()).AddComponent<StandInChamber>();
            chamber.shut = test.chamber == Chamber::Closed;
            // The room is hidden, yet the Open case must still be refused. As a missing chamber
            // would let the door open, this proves that the door finds the room while it is
            // inactive.
            chamber.gameObject().SetActive(false);
        }
        // Starts the door with its access fields and the chamber already in place; the hub's
        // values follow, but before the use that depends on them.
        rig.engine.Step();
        rig.hub->UseKeyCard = test.card;
        rig.hub->UseHand = test.usedHand;
        rig.hub->lczlockdown = test.lockdown;

        door.UseDoor(false, false);
        EXPECT_EQ(door.opened, test.opens);
        EXPECT_EQ(DoorRig::State(door), test.opens ? "Door1Open" : "Door1Close");
        EXPECT_EQ(door.en, !test.opens) << "only a move locks the door";
        EXPECT_EQ(rig.hub->ShownText(), test.message);
        EXPECT_EQ(DoorRig::Clip(door), test.clip);
    }
}

// The key codes "AccessCode" and "MTCode" name a code held by the hub, so "AccessCode" takes 4721
// and not 1066. Another key code such as 5810 is itself what must be typed, in full. The code "0"
// marks a sealed panel, which refuses even a typed "0".
TEST(Door_Access, CodePanelsAcceptTheHubsCodesOrTheirOwnAndASealedPanelNone)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Door");
    rig.hub->AccessCode = "4721";
    rig.hub->MTCode = "1066";
    struct Case {
        const char* keyCode;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"AccessCode", "4721", true},
        {"AccessCode", "1066", false},
        {"MTCode", "1066", true},
        {"5810", "5810", true},
        {"5810", "581", false},
        {"0", "0", false},
        {"", "", false},
    };
    // One door serves all cases, since only its key code changes between them and no use locks it.
    for (const Case& test : cases) {
        door.keyCode = test.keyCode;
        EXPECT_EQ(door.AcceptsCode(test.typed), test.accepted) << test.keyCode << " / " << test.typed;
    }
}

// The first use opens the door and locks it for 1.5 s. At 1.0 s a player's use changes nothing,
// while a scripted use flips the flag and leaves the animator behind, so flag and picture differ
// until a later alignment.
TEST(Door_Lock, AUseWithinTheLockSaysItsLineButOnlyAScriptedUseToggles)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Door");
    rig.engine.Step();
    door.UseDoor(false, false);
    ASSERT_TRUE(door.opened);
    rig.engine.RunFor(1.0);
    door.UseDoor(false, false);
    EXPECT_TRUE(door.opened) << "locked for 1.5 s";
    EXPECT_EQ(DoorRig::Clip(door), "pressed");

    door.UseDoor(true, false);
    EXPECT_FALSE(door.opened) << "a scripted use toggles the flag";
    EXPECT_EQ(DoorRig::State(door), "Door1Open") << "but shows nothing while locked";
    // 1.0 + 0.6 = 1.6 s is just past the lock of the first use. A lock begun by the scripted use
    // at 1.0 s would still hold here, so this also shows that it began none.
    rig.engine.RunFor(0.6);
    EXPECT_TRUE(door.en);
    rig.engine.RunFor(5.0);
    EXPECT_EQ(DoorRig::State(door), "Door1Close") << "the alignment catches up";

    door.UseDoor(false, false);
    // Half a second is well inside the new lock, and no time passes between hiding and showing.
    // Only the hiding and showing can therefore have freed the door.
    rig.engine.RunFor(0.5);
    door.gameObject().SetActive(false);
    door.gameObject().SetActive(true);
    EXPECT_TRUE(door.en) << "a door hidden during its lock is usable when shown";
}

TEST(Door_Lock, TheObstacleAndColliderBlockOnlyWhileClosed)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Door");
    rig.engine.Step();
    ASSERT_EQ(door.kind(), DoorScript::Kind::Standard);
    ASSERT_TRUE(door.obstacle);
    ASSERT_TRUE(door.bCollider);
    EXPECT_EQ(door.obstacle->size(), Vector3(0.13F, 0.3F, 0.02F));
    EXPECT_TRUE(door.obstacle->enabled());

    door.UseDoor(true, false);
    // The checks at 0.6 s and 0.8 s bracket the moment when the opening door stops blocking.
    rig.engine.RunFor(0.6);
    EXPECT_TRUE(door.obstacle->enabled()) << "the leaf is still in the way";
    rig.engine.RunFor(0.2);
    EXPECT_FALSE(door.obstacle->enabled());
    EXPECT_FALSE(door.bCollider->enabled());
}

TEST(Door_SelfClosing, CheckpointsCloseSevenSecondsAfterOpeningAndTheSquadsPairedLeafWithThem)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Checkpoint");
    door.checkpoint = true;
    DoorScript& leaf = rig.Door("Leaf");
    door.SecondDoor = leaf;
    rig.engine.Step();
    // The hub must be out of lockdown and hold a card, or the checkpoint would refuse the use
    // below.
    rig.hub->lczlockdown = false;
    rig.hub->UseKeyCard = 1;

    door.UseDoor(false, false);
    ASSERT_TRUE(door.opened);
    ASSERT_TRUE(leaf.opened);
    // 6.9 s and then 7.1 s bracket the seven seconds.
    rig.engine.RunFor(6.9);
    EXPECT_TRUE(door.opened);
    rig.engine.RunFor(0.2);
    EXPECT_FALSE(door.opened);
    EXPECT_TRUE(leaf.opened) << "a player's opening leaves the plain leaf to itself";

    // Two seconds outlast a lock of 1.5 s, here and before OpenNTF, so the next call meets doors
    // at rest.
    rig.engine.RunFor(2.0);
    leaf.UseDoor(true, false);
    ASSERT_FALSE(leaf.opened);
    rig.engine.RunFor(2.0);
    door.OpenNTF();
    EXPECT_TRUE(door.ntf);
    EXPECT_TRUE(leaf.opened) << "the squad opens the paired leaf, it does not invert it";
    EXPECT_FALSE(leaf.en) << "the leaf takes its own lock";
    rig.engine.RunFor(7.1);
    EXPECT_FALSE(door.opened);
    EXPECT_FALSE(door.ntf);
    EXPECT_FALSE(leaf.opened) << "and closes with the door";
    // A lock taken when the leaf closed at about 7 s ends at about 8.5 s; 7.1 + 1.6 = 8.7 s is
    // past it.
    rig.engine.RunFor(1.6);
    EXPECT_TRUE(leaf.en);
}

TEST(Door_SelfClosing, EntitiesOpeningsCloseAfterTwoSecondsAndForestDoorsIgnoreThem)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Door");
    DoorScript& forest = rig.Door("Forest");
    // This flag makes the door ignore both entity calls below, where the plain door opens at the
    // first one.
    forest.vyr860door = true;
    rig.engine.Step();
    door.Open049();
    forest.Open049();
    forest.OpenNTF();
    EXPECT_TRUE(door.opened);
    EXPECT_FALSE(forest.opened);
    // 1.9 s and then 2.1 s bracket the two seconds; the entity's mark on the door goes with the
    // close.
    rig.engine.RunFor(1.9);
    EXPECT_TRUE(door.opened);
    rig.engine.RunFor(0.2);
    EXPECT_FALSE(door.opened);
    EXPECT_FALSE(door.vyr049);
}

// Rooms start while the level is laid out row by row: a door of a room template drawing from the shared stream
// would change every room placed after it.
TEST(Door_Start, OnlyAPlacedDoorDrawsItsNumberForTheDuplicateCheck)
{
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed by the door spawner" : "part of a room");
        DoorRig rig;
        DoorScript& door = rig.Door("Door");
        // Has to be set before the step, because the door decides at its start whether to draw.
        door.DoorGeneration = placed;
        Pcg32 generator(7);
        RecordingDrawSource recorder(generator);
        // Replaces the shared source for this scope only and goes in after the rig is built, so
        // the records hold just the draws made during the step.
        ScopedDrawSource scoped(Random::Shared(), recorder);
        rig.engine.Step();
        EXPECT_EQ(recorder.Records().size(), placed ? 1U : 0U);
    }
}

} // namespace
} // namespace facility
