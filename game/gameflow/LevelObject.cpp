/*
 * Identifies an object for saving and copies its present state into a record. `Start` settles the
 * identity in steps that build on each other: the clean name, `ObjectID` from that name, then a
 * room's `RoomID` from `ObjectID`. `GetSaveObject` only reads these fields and the transform, so a
 * record taken before `Start` carries whatever the fields held until then.
 */
#include "game/gameflow/LevelObject.hpp"

#include <cstdio>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {

namespace {

// A rounded coordinate as a whole number: halves go to the even neighbour, and a value that rounds to zero
// is written "0" even when it was negative.
std::string RoundedCoordinate(float value)
{
    double rounded = RoundHalfEven(static_cast<double>(value));
    // -0.4 rounds to negative zero, which equals 0.0 but would print as "-0"; assigning a plain
    // zero drops the sign.
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

} // namespace

const ComponentType& LevelObject::StaticType()
{
    static const ComponentType type = ComponentType::Define<LevelObject>("LevelObject")
                                          .Method("AssignID", &LevelObject::AssignID)
                                          .Method("ActivateEvent", &LevelObject::ActivateEvent);
    return type;
}

void LevelObject::VisitFields(FieldVisitor& fields)
{
    fields.Field("ObjectID", ObjectID);
    fields.Field("EventState", EventState);
    fields.Field("Event", Event);
    fields.Field("room", room);
    fields.Field("RoomID", RoomID);
    fields.Field("spawnSprites", spawnSprites);
    fields.Field("maxSpawnX", maxSpawnX);
    fields.Field("maxSpawnZ", maxSpawnZ);
    fields.Field("found", found);
}

void LevelObject::Start()
{
    if (room) {
        HandOverToEntryVolume();
    }
    gameObject().SetName(StripClone(name()));
    // Replaces any earlier `ObjectID`, and has to come before `AssignID`, which builds on it.
    ObjectID = name();
    if (room) {
        AssignID();
    }
}

void LevelObject::AssignID()
{
    if (!room || !RoomID.empty()) {
        return;
    }
    // A room "Hall" at (20.5, 0, -41) becomes "Hall_200-41": 20.5 goes to the even 20, and no
    // separator stands between the coordinates.
    const Vector3 position = transform().position();
    RoomID =
        ObjectID + "_" + RoundedCoordinate(position.x) + RoundedCoordinate(position.y) + RoundedCoordinate(position.z);
}

void LevelObject::ActivateEvent()
{
    if (GameObject* event = Event.Get()) {
        event->SetActive(true);
    }
}

SaveableLevelObject LevelObject::GetSaveObject() const
{
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    const GameObject* event = Event.Get();
    SaveableLevelObject saved;
    saved.id = ObjectID;
    saved.RoomID = RoomID;
    // An empty `Event` is saved as not activated.
    saved.EventActivated = event != nullptr && event->activeSelf();
    saved.roomEntered = found;
    saved.EventState = EventState;
    saved.posX = position.x;
    saved.posY = position.y;
    saved.posZ = position.z;
    saved.rotX = rotation.x;
    saved.rotY = rotation.y;
    saved.rotZ = rotation.z;
    saved.rotW = rotation.w;
    // Without a `Rooms` component the record keeps its default shape.
    if (const auto* rooms = GetComponent<Rooms>()) {
        saved.roomShape = rooms->Shape;
    }
    return saved;
}

// The room's entry volume marks the room found when the player first walks in, so it needs this marker.
void LevelObject::HandOverToEntryVolume()
{
    if (auto* volume = gameObject().GetComponentInChildren<AmbienceRoom>()) {
        volume->lo = this;
    }
}

} // namespace facility
