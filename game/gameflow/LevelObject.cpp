#include "game/gameflow/LevelObject.hpp"

#include <cstdio>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "game/gameflow/CloneName.hpp"

namespace facility {

namespace {

// The components a level object hands itself to or reads from belong to other parts of the game; they are
// reached by their type and field names, as the data files name them.
constexpr std::string_view EntryVolumeType = "AmbienceRoom";
constexpr std::string_view EntryVolumeField = "lo";
constexpr std::string_view RoomType = "Rooms";
constexpr std::string_view RoomShapeField = "Shape";

// A rounded coordinate as a whole number: halves go to the even neighbour, and a value that rounds to zero
// is written "0" even when it was negative.
std::string RoundedCoordinate(float value)
{
    double rounded = RoundHalfEven(static_cast<double>(value));
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

Component* FindComponentNamed(const std::vector<Component*>& components, std::string_view typeName)
{
    for (Component* component : components) {
        if (component->TypeName() == typeName) {
            return component;
        }
    }
    return nullptr;
}

// Points one declared reference field of a component at a target.
class ReferenceSetter final : public FieldVisitor {
public:
    ReferenceSetter(std::string_view field, HandleTarget& value) : name(field), target(value) {}

protected:
    void Visit(std::string_view field, const FieldRef& ref) override
    {
        if (field != name) {
            return;
        }
        if (ReferenceField* const* reference = std::get_if<ReferenceField*>(&ref)) {
            (*reference)->Set(&target);
        }
    }

private:
    std::string_view name;
    HandleTarget& target;
};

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
    if (Component* rooms = FindComponentNamed(gameObject().GetComponents<Component>(), RoomType)) {
        const std::optional<FieldValue> shape = ReadField(*rooms, RoomShapeField);
        if (shape && std::holds_alternative<int>(*shape)) {
            saved.roomShape = std::get<int>(*shape);
        }
    }
    return saved;
}

// The room's entry volume marks the room found when the player first walks in, so it needs this marker.
void LevelObject::HandOverToEntryVolume()
{
    Component* volume = FindComponentNamed(gameObject().GetComponentsInChildren<Component>(), EntryVolumeType);
    if (volume == nullptr) {
        return;
    }
    ReferenceSetter setter(EntryVolumeField, *this);
    volume->VisitFields(setter);
}

} // namespace facility
