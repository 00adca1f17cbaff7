#pragma once

// The world a room event test needs: the door rig's hub, map root and doors, real physics for the volumes, the
// achievements and squad stand-ins, and a body tagged "Player" that walks by being put somewhere.
#include <string>
#include <vector>

#include "engine/services/physics/PhysicsModule.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/events/EventStandIns.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility::test {

struct EventRig {
    DoorRig doors;
    SceneManager& scenes = doors.scenes;
    PhysicsModule physics;
    SceneBuilder build{scenes};
    GrantedAchievements* achievements = nullptr;
    ArrivingSquad* squad = nullptr;
    GameObject* player = nullptr;

    EventRig();
    ~EventRig();
    EventRig(const EventRig&) = delete;
    EventRig& operator=(const EventRig&) = delete;

    // The doors "DoorNorth" and "DoorSouth", 7.5 north and south of the room's middle, each with a button below
    // it that points at it (a powered button), added to `placed` and `buttons` in that order.
    void DoorsWithButtons(std::vector<DoorScript*>& placed, std::vector<testhand*>& buttons);
    // The room's object "<tag>(Clone)", tagged as its event finds it, with its level record at `eventState`; the
    // builder stands on it.
    LevelObject& Room(const std::string& tag, int eventState);
    // A trigger box on the object made last.
    void Volume(const Vector3& size);
    // A body with a character controller, far from everything, tagged as given.
    GameObject& Body(const std::string& name, const std::string& tag);
    // Puts the body there and lets the fixed steps deliver the contacts.
    void Put(GameObject& body, const Vector3& at);
    void Step() { doors.engine.Step(); }
    void RunFor(double seconds) { doors.engine.RunFor(seconds); }
};

} // namespace facility::test
