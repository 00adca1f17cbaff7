#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/RoomEntryVolume.hpp"

namespace facility {

class LevelObject;

// A room's entry volume: entering it tells the hub which room and zone the player is in and which music plays.
// Rooms carry it on a trigger box; the level generator takes that box as the room's extent. Only its settings
// stand so far; what entering does comes with the music and ambience machinery.
class AmbienceRoom final : public Behaviour, public RoomEntryVolume {
    FACILITY_COMPONENT(AmbienceRoom)

    // The room's identity for the hub, normally the room's own name.
    std::string roomName;
    // The player's zone while inside: 0 light containment, 1 heavy containment, 2 entrance, -1 special areas.
    int zone = 0;
    // The music track of the room.
    std::string sound;
    bool notCountAsRoom = false;
    // The room's level object, handed over by the room at its start.
    Handle<LevelObject> lo;

    void VisitFields(FieldVisitor& fields) override;

protected:
    // Every entry volume also culls the rooms around its own.
    void Start() override;
};

} // namespace facility
