#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/RoomEntryVolume.hpp"

namespace facility {

class LevelObject;

// A room's entry volume: entering it marks the room found, tells the hub which room and zone the player is in,
// allows or blocks saving, asks for the room's music and counts the room the first time. The first entry into
// a room of zone 2 brings in the task-force squad. Rooms carry it on a trigger box; the level generator takes
// that box as the room's extent.
class AmbienceRoom final : public Behaviour, public RoomEntryVolume {
    FACILITY_COMPONENT(AmbienceRoom)

    // The music track of the room, "" for none.
    std::string sound;
    // The room's identity for the hub, normally the room's own name.
    std::string roomName;
    // The player's zone while inside: 0 light containment, 1 heavy containment, 2 entrance, -1 leaves it as it is.
    int zone = 0;
    // The room has been counted.
    bool entered = false;
    // The room's level object, handed over by the room at its start; released once the room is found.
    Handle<LevelObject> lo;
    bool notCountAsRoom = false;

    static constexpr int Unchanged = -1;
    static constexpr int SquadZone = 2;

    void VisitFields(FieldVisitor& fields) override;

protected:
    // Every entry volume also culls the rooms around its own.
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void CallTheSquad();
};

} // namespace facility
