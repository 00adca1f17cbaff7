#include "game/machinery/testhand.hpp"

#include <gtest/gtest.h>

#include "game/interfaces/RemoteDoorControlRoom.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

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
        button.exitButton = true;
        if (c.controlRoom) {
            GameObject& room = rig.scenes.CreateObject("room079(Clone)");
            room.AddComponent<RecordedControlRoom>();
            room.SetActive(false); // found while culled too
        }
        if (c.leverRoom) {
            rig.scenes.CreateObject("room2ccont(Clone)").SetTag("room2ccont");
        }
        rig.engine.RunFor(2.1);
        EXPECT_EQ(button.door.Get() == &gate, c.powered) << c.name;
    }
}

} // namespace
} // namespace facility
