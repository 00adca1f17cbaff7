// What a door does with a state the other peer sent. Without a network session the door is on no host, so it
// takes the host's calls as a client does.
#include <gtest/gtest.h>

#include "game/machinery/DoorScript.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

using test::DoorRig;

TEST(Door_Receipt, AReceivedStateIsShownUnlessTheDoorStillMoves)
{
    enum class Call { HostState, Relayed };
    struct Case {
        const char* name;
        Call call;
        // The door was just used here and still moves: it takes the state and shows it at its next alignment.
        bool moving;
        bool paired;
        bool room2pd;
        bool opens;
        std::string shownAtOnce;
        bool horror;
    };
    const Case cases[] = {
        {"the host's state opens a door at rest", Call::HostState, false, false, false, true, "Door1Open", false},
        {"the host's state closes a moving door later", Call::HostState, true, false, false, false, "Door1Open", false},
        {"a relayed state opens a door at rest", Call::Relayed, false, false, false, true, "Door1Open", false},
        {"a relayed state closes a moving door later", Call::Relayed, true, false, false, false, "Door1Open", false},
        {"the paired leaf follows its own state", Call::HostState, false, true, false, true, "Door1Open", false},
        {"the pocket-dimension door's sound follows an open", Call::HostState, false, false, true, true, "Door1Open",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoorRig rig;
        DoorScript& door = rig.Door("Door");
        DoorScript& leaf = rig.Door("Leaf");
        if (c.paired) {
            door.SecondDoor = leaf;
        }
        door.room2pdDoor = c.room2pd;
        rig.engine.RunFor(0.1);
        if (c.moving) {
            door.UseDoor(true, false);
            leaf.opened = false;
        }
        if (c.call == Call::HostState) {
            door.TargetSetOpenState(kHostClientId, c.opens);
            door.TargetSetSecOpenState(kHostClientId, c.opens);
        } else {
            door.ReceiveRelayed(c.opens);
            EXPECT_FLOAT_EQ(door.timer, 7.0F);
        }
        rig.engine.Step();
        EXPECT_EQ(door.opened, c.opens);
        EXPECT_EQ(DoorRig::State(door), c.shownAtOnce);
        EXPECT_EQ(leaf.opened, c.paired && c.opens);
        EXPECT_EQ(door.IsInvoking("VYR106Play"), c.horror);
        rig.engine.RunFor(6.5);
        EXPECT_TRUE(door.en) << "a message never leaves the door unusable";
        EXPECT_EQ(DoorRig::State(door), c.opens ? "Door1Open" : "Door1Close");
    }
}

TEST(Door_Receipt, AStateForAHiddenDoorShowsWhenTheDoorIsShownAgain)
{
    DoorRig rig;
    DoorScript& door = rig.Door("Door");
    rig.engine.RunFor(0.1);
    door.gameObject().SetActive(false);
    door.TargetSetOpenState(kHostClientId, true);
    EXPECT_TRUE(door.opened);
    door.gameObject().SetActive(true);
    rig.engine.Step();
    EXPECT_EQ(DoorRig::State(door), "Door1Open");
}

} // namespace
} // namespace facility
