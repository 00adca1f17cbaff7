/*
 * Drives a room event in which two levers share one door. Each table row builds a fresh rig and
 * scene, links event, door and levers, sets the door's starting state and uses one lever. The door
 * must then be open and both levers switched off, whichever one was pulled.
 */
#include "game/events/room3storage.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/physics/BoxCollider.hpp"
#include "game/machinery/Lever.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

TEST(RoomEvent_room3storage, AnyLeverOpensTheDoorOnceAndThenNoLeverWorks)
{
    struct Case {
        const char* name;
        bool openBefore;
        int pulled; // which lever
    };
    const Case cases[] = {
        {"first lever, door shut", false, 0}, {"second lever, door shut", false, 1}, {"door already open", true, 0}};
    for (const Case& c : cases) {
        test::DoorRig rig;
        DoorScript& door = rig.Door("StorageDoor");
        test::SceneBuilder build(rig.scenes);
        build.Object("room3storage(Clone)").Tag("room3storage");
        build.Child("Event");
        auto& event = build.Add<room3storage>();
        event.door = door;
        std::vector<Lever*> levers;
        for (const char* name : {"StorageLever1", "StorageLever2"}) {
            build.Up().Child(name);
            levers.push_back(&build.Add<Lever>());
            build.Add<BoxCollider>();
            levers.back()->room3storage = event;
            event.levers.emplace_back(levers.back());
        }
        rig.engine.Step();
        // Set after the step, so the row's starting state is what the lever finds, whatever the
        // step did to the door.
        door.opened = c.openBefore;

        levers[static_cast<std::size_t>(c.pulled)]->Use();
        EXPECT_TRUE(door.opened) << c.name;
        for (const Lever* lever : levers) {
            EXPECT_FALSE(lever->enabled()) << c.name;
            EXPECT_FALSE(lever->GetComponent<BoxCollider>()->enabled()) << c.name;
        }
        // Both levers are disabled by now, so the event is called directly to show that opening is
        // not a toggle.
        event.OpenDoor();
        EXPECT_TRUE(door.opened) << c.name << ": a second call never shuts it";
    }
}

} // namespace
} // namespace facility
