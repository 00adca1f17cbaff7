#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/gameflow/SaveableLevelObject.hpp"

namespace facility {

// The marker on every object that takes part in saving: rooms, world items, characters and the player. It names
// the template that re-creates the object and holds the little state the object keeps across a save.
class LevelObject final : public Behaviour {
    FACILITY_COMPONENT(LevelObject)

    std::string ObjectID;      // the object's name without "(Clone)", set at start: the template to re-create
    int EventState = 0;        // progress of the room's scripted event
    Handle<GameObject> Event;  // the room's event object; may be empty
    bool room = false;         // the object is a room
    std::string RoomID;        // a room's identity, or an item's state text
    bool spawnSprites = false; // with maxSpawnX and maxSpawnZ: where the room lays its floor decals
    int maxSpawnX = 0;
    int maxSpawnZ = 0;
    bool found = false; // the player has entered this room

    void VisitFields(FieldVisitor& fields) override;

    void Start() override;

    // Gives a room its identity, ObjectID + "_" + its rounded world x, y and z, unless it already has one (a
    // restored room keeps the identity of the place where it first stood).
    void AssignID();
    // Switches the event object on.
    void ActivateEvent();
    // A new record of this object as it stands now, in world position and rotation.
    [[nodiscard]] SaveableLevelObject GetSaveObject() const;

private:
    void HandOverToEntryVolume();
};

} // namespace facility
