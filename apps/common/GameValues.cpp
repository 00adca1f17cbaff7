/*
 * Makes parts of the running game readable by name and lets a script put the player in a room.
 * AddGameValues registers callbacks under whole names such as "player.room" and under family
 * prefixes such as "hub.", where the rest of the name reaches the callback. The callbacks look
 * their object up afresh at each read and answer nothing while it is missing, so they can be
 * registered before a scene is loaded. Those that search the scenes hold a reference to the scene
 * manager and must not be read once it is gone. CheckGameValueName registers the same set to judge
 * a name without reading it.
 */
#include "apps/common/GameValues.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/scene/Component.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/NamedValues.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/TapDoor.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

using Value = NamedValues::Value;

// Shared by the registration and the name check, so the two cannot drift apart. A ground point
// follows it, as in "door.shown.12,-4.5".
constexpr std::string_view GeneratedDoorShown = "door.shown.";

// Reads one declared field of a component as a value; fields of other kinds read as nothing.
class FieldReader final : public FieldVisitor {
public:
    explicit FieldReader(std::string_view name) : wanted(name) {}

    // Visits the component's declared fields and keeps the one whose name matches. An unknown
    // name, a field of another kind and an empty reference all come back as nothing.
    static std::optional<Value> Read(Component& component, std::string_view name)
    {
        FieldReader reader(name);
        component.VisitFields(reader);
        return reader.found;
    }

protected:
    void Visit(std::string_view name, const FieldRef& field) override
    {
        if (name != wanted) {
            return;
        }
        // The variant holds pointers to the component's own fields and get_if adds a pointer to
        // that, hence the double dereference. The value is copied out, so it does not follow later
        // changes.
        if (bool* const* flag = std::get_if<bool*>(&field)) {
            found = **flag;
        } else if (int* const* whole = std::get_if<int*>(&field)) {
            // Whole numbers and floats both become double, so a reader of values has one numeric
            // type to handle: 3 reads as 3.0.
            found = static_cast<double>(**whole);
        } else if (float* const* number = std::get_if<float*>(&field)) {
            found = static_cast<double>(**number);
        } else if (std::string* const* text = std::get_if<std::string*>(&field)) {
            found = **text;
        } else if (Vector3* const* point = std::get_if<Vector3*>(&field)) {
            found = **point;
        } else if (ReferenceField* const* reference = std::get_if<ReferenceField*>(&field)) {
            ReadReference(**reference);
        }
    }

private:
    // A reference reads as the name of the object it points at; an empty one cannot be read.
    void ReadReference(const ReferenceField& reference)
    {
        // The target may be an object or a component, and a component answers with its owner's
        // name. Both casts give null for an empty reference, which leaves `found` unset.
        HandleTarget* target = reference.Get();
        if (const auto* object = dynamic_cast<const GameObject*>(target)) {
            found = object->name();
        } else if (const auto* component = dynamic_cast<const Component*>(target)) {
            found = component->gameObject().name();
        }
    }

    std::string_view wanted;
    std::optional<Value> found;
};

struct NearestDoor {
    TapDoor* door = nullptr;
    // Infinity lets the first door found win the comparison. It stays, with a null door, when
    // there is no player or no door.
    float distance = std::numeric_limits<float>::infinity();
};

NearestDoor FindNearestDoor(const SceneManager& scenes)
{
    NearestDoor nearest;
    const GameObject* player = FindLocalPlayer(scenes);
    if (player == nullptr) {
        return nearest;
    }
    const Vector3 from = player->transform().position();
    for (TapDoor* door : scenes.FindObjectsOfType<TapDoor>()) {
        // TapDoor is an interface apart from Component, so the cast crosses over to reach the
        // object; a TapDoor that is no component would throw std::bad_cast here. The distance is a
        // straight line that includes height, and of two equally near doors the first found is
        // kept.
        const float distance = glm::distance(from, dynamic_cast<Component&>(*door).gameObject().transform().position());
        if (distance < nearest.distance) {
            nearest = {door, distance};
        }
    }
    return nearest;
}

// "X,Z": a ground point, in world units.
std::optional<Vector2> GroundPoint(std::string_view text)
{
    // Splits at the first comma. In "1,2,3" the second part becomes "2,3", which does not parse to
    // its end, so the text is refused.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view part) -> std::optional<float> {
        float value = 0.0F;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be used up, so "3m" fails, and so does an empty part. from_chars
        // skips no spaces, so "1, 2" fails too. It does accept "inf" and "nan", which the last
        // test turns away.
        if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    };
    const std::optional<float> x = number(text.substr(0, comma));
    const std::optional<float> z = number(text.substr(comma + 1));
    if (!x || !z) {
        return std::nullopt;
    }
    // The second component carries the world's z, not its height; GeneratedDoorAt builds its
    // points the same way.
    return Vector2(*x, *z);
}

// The door the door spawner placed within a unit of a ground point, shown or switched off.
const DoorScript* GeneratedDoorAt(const SceneManager& scenes, const Vector2& point)
{
    for (const DoorScript* door : scenes.FindObjectsOfType<DoorScript>(true)) {
        const Vector3 at = door->transform().position();
        // Height is left out of the comparison. For the point 10,4 a door at x 10.5, z 4 matches
        // at half a unit, while one at x 11.5 does not. The first match is returned, not the
        // nearest.
        if (door->DoorGeneration && glm::distance(Vector2(at.x, at.z), point) <= 1.0F) {
            return door;
        }
    }
    return nullptr;
}

// A room as the level placed it, shown or culled: it has its shell's "Mesh", which a placeholder lacks.
GameObject* PlacedRoom(SceneManager& scenes, std::string_view name)
{
    for (Rooms* room : scenes.FindObjectsOfType<Rooms>(true)) {
        // When several placed rooms share the name, the first one found is used.
        if (room->roomName == name && room->transform().Find("Mesh") != nullptr) {
            return &room->gameObject();
        }
    }
    return nullptr;
}

// Values about the local player. They read as nothing until there is one, so a reader must allow
// for an empty answer as well as a value.
void AddPlayerValues(NamedValues& values, SceneManager& scenes)
{
    values.Add("player.position", [&scenes]() -> std::optional<Value> {
        const GameObject* player = FindLocalPlayer(scenes);
        if (player == nullptr) {
            return std::nullopt;
        }
        return player->transform().position();
    });
    values.Add("player.heading", [&scenes]() -> std::optional<Value> {
        const GameObject* player = FindLocalPlayer(scenes);
        if (player == nullptr) {
            return std::nullopt;
        }
        // Degrees clockwise from +z seen from above, 0 up to 360, as a compass reads the body's facing.
        const Vector3 forward = player->transform().forward();
        // The arguments are x then z, the reverse of the usual order, so that the angle starts at
        // +z. Facing +x gives 90; facing -x gives -90, which the next line turns into 270.
        const double degrees = glm::degrees(std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)));
        return degrees < 0.0 ? degrees + 360.0 : degrees;
    });
    // Comes from the RoomTemplates instance and not from a search of the scenes, so this callback
    // captures nothing.
    values.Add("player.room", []() -> std::optional<Value> {
        const RoomTemplates* hub = RoomTemplates::instance.Get();
        if (hub == nullptr) {
            return std::nullopt;
        }
        return hub->roomName;
    });
    values.Add("player.bloodLoss", [&scenes]() -> std::optional<Value> {
        const GameObject* player = FindLocalPlayer(scenes);
        // A missing player and a player without Health read alike, as nothing.
        const Health* health = player != nullptr ? player->GetComponent<Health>() : nullptr;
        if (health == nullptr) {
            return std::nullopt;
        }
        return static_cast<double>(health->Bloodloss);
    });
}

void AddDoorValues(NamedValues& values, SceneManager& scenes)
{
    values.Add("door.nearest.opened", [&scenes]() -> std::optional<Value> {
        // Each read searches again, so "opened" and "distance" may speak of different doors if the
        // player moves between the two reads.
        const NearestDoor nearest = FindNearestDoor(scenes);
        if (nearest.door == nullptr) {
            return std::nullopt;
        }
        return nearest.door->IsOpened();
    });
    values.Add("door.nearest.distance", [&scenes]() -> std::optional<Value> {
        const NearestDoor nearest = FindNearestDoor(scenes);
        if (nearest.door == nullptr) {
            return std::nullopt;
        }
        return static_cast<double>(nearest.distance);
    });
    values.AddFamily(std::string(GeneratedDoorShown), [&scenes](std::string_view point) -> std::optional<Value> {
        const std::optional<Vector2> ground = GroundPoint(point);
        const DoorScript* door = ground ? GeneratedDoorAt(scenes, *ground) : nullptr;
        if (door == nullptr) {
            return std::nullopt;
        }
        // False means that the door exists but it, or an object above it, is switched off. A
        // malformed point or no door near it reads as nothing instead.
        return door->gameObject().activeInHierarchy();
    });
}

void AddGameflowValues(NamedValues& values, SceneManager& scenes)
{
    values.Add("scene", [&scenes]() -> std::optional<Value> { return scenes.activeScene().name(); });
    values.Add("difficulty", [&scenes]() -> std::optional<Value> {
        // Passing true extends the search to a GM whose object is switched off.
        const GM* difficulty = scenes.FindObjectOfType<GM>(true);
        if (difficulty == nullptr) {
            return std::nullopt;
        }
        return std::string(difficulty->GetDifficuty());
    });
    values.AddFamily("hub.", [](std::string_view field) -> std::optional<Value> {
        RoomTemplates* hub = RoomTemplates::instance.Get();
        if (hub == nullptr) {
            return std::nullopt;
        }
        // This text comes from a method and is no declared field, so it is answered before the
        // field reader is tried. CheckGameValueName makes the same exception; a further computed
        // name has to be added in both places.
        if (field == "shownText") {
            return hub->ShownText();
        }
        return FieldReader::Read(*hub, field);
    });
    values.AddFamily("loading.", [&scenes](std::string_view field) -> std::optional<Value> {
        VYRLoading* loading = scenes.FindObjectOfType<VYRLoading>(true);
        if (loading == nullptr) {
            return std::nullopt;
        }
        // Computed by a method like "hub.shownText", and excepted in CheckGameValueName in the
        // same way.
        if (field == "statusLine") {
            return loading->StatusLine();
        }
        return FieldReader::Read(*loading, field);
    });
}

void AddObjectValues(NamedValues& values, SceneManager& scenes)
{
    values.AddFamily("object.", [&scenes](std::string_view nameOrPath) -> std::optional<Value> {
        // The rest of the name goes to the search whole, so dots and slashes in an object's name
        // or path are kept.
        const GameObject* object = scenes.Find(nameOrPath);
        if (object == nullptr) {
            return std::nullopt;
        }
        return object->transform().position();
    });
    values.AddFamily("component.", [&scenes](std::string_view typeAndField) -> std::optional<Value> {
        // The first dot parts type from field: "component.Health.Bloodloss" asks for the field
        // Bloodloss of a Health. Without a second dot there is no field to read.
        const auto dot = typeAndField.find('.');
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        Component* component = scenes.FindComponentByTypeName(typeAndField.substr(0, dot), true);
        if (component == nullptr) {
            return std::nullopt;
        }
        return FieldReader::Read(*component, typeAndField.substr(dot + 1));
    });
}

// The fields that the script names on a registered type; the reason when it names none.
Status CheckField(const ComponentRegistry& registry, std::string_view type, std::string_view field)
{
    const ComponentType* found = registry.Find(type);
    // Field names can be learned just by visiting an instance, so a throwaway component is made,
    // attached to no object, and destroyed on return. An unknown type and one that creates nothing
    // get the same error.
    const std::unique_ptr<Component> probe = found != nullptr ? found->Create() : nullptr;
    if (probe == nullptr) {
        return Status::Error("no component type \"" + std::string(type) + "\"");
    }
    const std::vector<std::string> fields = FieldNames(*probe);
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) {
        return Status::Error(std::string(type) + " has no field \"" + std::string(field) + "\"");
    }
    return Status::Ok();
}

} // namespace

// Tells whether a name could be read at all, with the reason when it could not. The level need not
// be running: fields are checked against the registered types, not against live objects.
Status CheckGameValueName(std::string_view name, SceneManager& scenes, const ComponentRegistry& registry)
{
    // A throwaway set, filled by the same function as the real one, so a newly added value is
    // known here too. Its callbacks are not run.
    NamedValues values;
    AddGameValues(values, scenes);
    if (!values.Has(name)) {
        return Status::Error("no value \"" + std::string(name) + "\"");
    }
    if (name == "hub.shownText" || name == "loading.statusLine") {
        return Status::Ok();
    }
    if (name.starts_with("hub.")) {
        // The number is the length of the prefix just matched: 4 for "hub.", and below 8 for
        // "loading." and 10 for "component.". A changed prefix needs its number changed with it.
        return CheckField(registry, RoomTemplates::StaticType().name(), name.substr(4));
    }
    if (name.starts_with("loading.")) {
        return CheckField(registry, VYRLoading::StaticType().name(), name.substr(8));
    }
    // Checks the form of the point alone. Whether a door stands there is known when the value is
    // read.
    if (name.starts_with(GeneratedDoorShown) && !GroundPoint(name.substr(GeneratedDoorShown.size()))) {
        return Status::Error("\"" + std::string(name) + "\" names no ground point X,Z");
    }
    if (name.starts_with("component.")) {
        const std::string_view typeAndField = name.substr(10);
        const auto dot = typeAndField.find('.');
        if (dot == std::string_view::npos) {
            return Status::Error("\"" + std::string(name) + "\" names no field");
        }
        return CheckField(registry, typeAndField.substr(0, dot), typeAndField.substr(dot + 1));
    }
    // Names registered whole need no further check. An "object." name passes as well, since
    // objects come and go and its target is looked up at each read.
    return Status::Ok();
}

// Puts the local player into a placed room, facing `heading` in degrees. Both lookups come before
// the first change, so a failed visit leaves the level and the player as they were.
Status VisitRoom(SceneManager& scenes, std::string_view room, float heading)
{
    GameObject* player = FindLocalPlayer(scenes);
    if (player == nullptr) {
        return Status::Error("there is no player");
    }
    GameObject* placed = PlacedRoom(scenes, room);
    if (placed == nullptr) {
        return Status::Error("the level has no room of that name");
    }
    // A culled room is switched off; shown now, its floor holds the player and its entry volume sees them come in.
    placed->SetActive(true);
    // A little above the floor, so the body settles onto it.
    player->transform().SetPosition(placed->transform().position() + Vector3(0.0F, 1.2F, 0.0F));
    // Sets the turn about the vertical axis and clears any tilt of the body.
    player->transform().SetEulerAngles({0.0F, heading, 0.0F});
    // The mouse look turns the body toward its own target each frame.
    if (auto* look = player->GetComponent<FirstPersonController>()) {
        look->SetYVector(heading);
    }
    return Status::Ok();
}

// The single list of what can be read by name, used for the running game and for the name check. A
// new family also needs a check of its suffix in CheckGameValueName, or a misspelt field would go
// unnoticed until it is read.
void AddGameValues(NamedValues& values, SceneManager& scenes)
{
    AddGameflowValues(values, scenes);
    AddPlayerValues(values, scenes);
    AddDoorValues(values, scenes);
    AddObjectValues(values, scenes);
}

} // namespace facility
