/*
 * Checks how a door button links itself to a gate, offers itself as the tap target, and gives
 * remote door control and VYR-173 their chances to move the door. Chances are tested by recording
 * the range of every integer draw made while an action runs, so a test sees both that a chance was
 * taken and at what odds. The player's body is moved into the button's volume to set off the first
 * kind, and the engine is run for the timed ones. Gate power is tested apart, in a rig without a
 * player action.
 */
#include "game/machinery/testhand.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/RecordingDrawSource.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/RemoteDoorControlRoom.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

// Gives the scene an object that implements the control room interface. Its ChangeRDState does
// nothing, because the gate test depends only on whether such a component exists.
struct RecordedControlRoom final : Behaviour, RemoteDoorControlRoom {
    FACILITY_COMPONENT(RecordedControlRoom)
    void ChangeRDState(bool /*enable*/) override {}
};

const ComponentType& RecordedControlRoom::StaticType()
{
    static const ComponentType type = ComponentType::Define<RecordedControlRoom>("RecordedControlRoom");
    return type;
}

TEST(Door_Buttons, TheGateButtonsArePoweredUnlessTheControlRoomAndItsLeverRoomGovernThem)
{
    struct Case {
        const char* name;
        bool controlRoom;
        bool leverRoom;
        bool powered;
    };
    const Case cases[] = {
        {"neither", false, false, true},
        {"the control room alone", true, false, true},
        {"the lever room alone", false, true, true},
        {"both", true, true, false},
    };
    for (const Case& c : cases) {
        test::DoorRig rig;
        DoorScript& gate = rig.Door("GateAContDoor");
        auto& button = rig.scenes.CreateObject("Button", &gate.transform()).AddComponent<testhand>();
        // The button gets no door here. It has to find the gate itself, so a linked door is the
        // sign that it is powered.
        button.exitButton = true;
        if (c.controlRoom) {
            GameObject& room = rig.scenes.CreateObject("room079(Clone)");
            room.AddComponent<RecordedControlRoom>();
            room.SetActive(false); // found while culled too
        }
        if (c.leverRoom) {
            rig.scenes.CreateObject("room2ccont(Clone)").SetTag("room2ccont");
        }
        // The link is looked for only after 2.1 s of running, not straight after the first frame.
        rig.engine.RunFor(2.1);
        EXPECT_EQ(button.door.Get() == &gate, c.powered) << c.name;
    }
}

// A door at x 10 with one button on it, about the height of the player's chest; the door and the button have
// started. The hub's tap target shows whether the player has stepped in.
struct ButtonAtDoor : test::PanelRig {
    static constexpr Vector3 DoorAt{10.0F, 0.0F, 0.0F};
    static constexpr Vector3 ButtonAt{10.0F, 1.0F, 0.0F};
    DoorScript* door = nullptr;
    testhand* button = nullptr;

    ButtonAtDoor()
    {
        // Two stings, so that the slam test can tell them apart. It expects Horror7, the second,
        // without any draw to choose it.
        sounds().HorrorSFX = Clips({"Horror6", "Horror7"});
        door = &Door("Door", DoorAt);
        button = &scenes.CreateObject("Button1", &door->transform()).AddComponent<testhand>();
        button->transform().SetPosition(ButtonAt);
        button->door = door;
        engine.Step();
    }

    // The ranges of the shared stream's integer draws while `during` runs, each answered from `answers`.
    template <typename During>
    std::vector<int> DrawEnds(std::initializer_list<ScriptedDraw> answers, During during)
    {
        // Draws pass through the recorder, which notes them, to the script, which answers them.
        // The three objects refer to one another in this order, so they are destroyed in reverse
        // and none outlives what it uses.
        ScriptedDrawSource script(answers);
        RecordingDrawSource recorder(script);
        ScopedDrawSource scoped(Random::Shared(), recorder);
        during();
        std::vector<int> ends;
        for (const DrawRecord& draw : recorder.Records()) {
            ends.push_back(static_cast<int>(draw.b));
        }
        return ends;
    }
};

TEST(Door_Buttons, RemoteDoorControlDrawsItsOddsOnlyForAnOpenFreeKeylessDoor)
{
    struct Case {
        const char* name;
        bool open = true;
        bool ignoreVYR079 = false;
        bool elevator = false;
        bool locked = false;
        int key = 0;
        bool rdcEnabled = true;
        bool rdcUsed = false;
        std::vector<int> draws;
    };
    // The defaults describe a door that does get a chance: open, unlocked, keyless, no elevator,
    // with remote control on and not yet used. A row names only what differs, so each refusal is
    // tied to the condition in its name.
    const Case cases[] = {
        {.name = "never used: 1 in 100", .draws = {100}},
        {.name = "used once: 1 in 40", .rdcUsed = true, .draws = {40}},
        {.name = "closed", .open = false, .draws = {}},
        {.name = "marked to be ignored", .ignoreVYR079 = true, .draws = {}},
        {.name = "an elevator door", .elevator = true, .draws = {}},
        {.name = "locked", .locked = true, .draws = {}},
        {.name = "a keycard door", .key = 2, .draws = {}},
        {.name = "remote door control off", .rdcEnabled = false, .rdcUsed = true, .draws = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonAtDoor rig;
        rig.door->opened = c.open;
        rig.door->ignoreVYR079 = c.ignoreVYR079;
        if (c.elevator) {
            rig.door->elev = rig.scenes.CreateObject("Elevator");
        }
        rig.door->en = !c.locked;
        rig.door->key = c.key;
        rig.hub->RDCEnabled = c.rdcEnabled;
        rig.hub->RDCUsed = c.rdcUsed;

        // The answer 0 is a miss at either odds. Where no draw is expected it simply stays unused,
        // and the empty list of ranges proves that the chance was never taken.
        EXPECT_EQ(rig.DrawEnds({0}, [&rig] { rig.MoveBody(ButtonAtDoor::ButtonAt); }), c.draws);
        EXPECT_EQ(rig.door->opened, c.open) << "a miss leaves the door";
        EXPECT_EQ(rig.hub->usehand.Get(), &rig.button->gameObject()) << "the button is the tap target in every case";
    }
}

TEST(Door_Buttons, AHitSlamsTheDoorWithTheHorrorSting)
{
    ButtonAtDoor rig;
    rig.door->opened = true;

    // The same 1 in 100 draw as above, but 10 is the answer that hits.
    EXPECT_EQ(rig.DrawEnds({10}, [&rig] { rig.MoveBody(ButtonAtDoor::ButtonAt); }), std::vector<int>{100});
    EXPECT_FALSE(rig.door->opened);
    EXPECT_EQ(rig.OneShots(), std::vector<std::string>{"Horror7"});
}

TEST(Door_Buttons, StandingInTheVolumeWhileTheDoorIsLockedGivesOneMoreChanceWhenTheLockEnds)
{
    ButtonAtDoor rig;
    // The only answer is a hit, so the time of the slam shows when the draw is made. Entering at a
    // closed door draws nothing, and neither does opening it, which locks it for 1.5 s. At 1.4 s
    // it is still open; by 1.6 s the retest at the end of the lock has drawn and shut it. The slam
    // locks the door again, but that retest finds it closed.
    const std::vector<int> draws = rig.DrawEnds({10}, [&rig] {
        rig.MoveBody(ButtonAtDoor::ButtonAt); // closed: no chance
        rig.door->UseDoor(false, false);      // the player opens it; it locks for 1.5 s
        rig.engine.RunFor(1.4);
        EXPECT_TRUE(rig.door->opened);
        rig.engine.RunFor(0.2);
        EXPECT_FALSE(rig.door->opened) << "the retest after the lock slammed it";
        rig.engine.RunFor(3.0); // shut now: its own lock's retest draws nothing
    });
    EXPECT_EQ(draws, std::vector<int>{100});
}

TEST(Door_Buttons, VYR173OpensAClosedKeylessDoorWithinFourUnitsOneTimeInSixteen)
{
    struct Case {
        const char* name;
        float distance;
        bool open;
        int key;
        std::vector<int> draws;
        bool opens;
    };
    // The limit of 4 units is inclusive, which the rows at 4.0 and 4.05 bracket. The door that is
    // already open ends up open without a draw, so its last column says nothing about VYR-173.
    const Case cases[] = {
        {"at 4 units", 4.0F, false, 0, {16}, true},
        {"beyond 4 units", 4.05F, false, 0, {}, false},
        {"the door is open already", 1.0F, true, 0, {}, true},
        {"a keycard door", 1.0F, false, 3, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonAtDoor rig;
        rig.door->opened = c.open;
        rig.door->key = c.key;
        GameObject& entity = rig.scenes.CreateObject("173");
        entity.transform().SetPosition(ButtonAtDoor::ButtonAt + Vector3(0.0F, 0.0F, c.distance));
        rig.button->vyr173 = entity;
        // The answer 8 hits the 1 in 16 chance. Exactly one draw is expected in 5 s, because the
        // hit opens the door and an open door is not tried again.
        EXPECT_EQ(rig.DrawEnds({8}, [&rig] { rig.engine.RunFor(5.0); }), c.draws);
        EXPECT_EQ(rig.door->opened, c.opens);
    }
}

} // namespace
} // namespace facility
