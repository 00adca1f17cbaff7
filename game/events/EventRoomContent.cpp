#include "game/events/EventRoomContent.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "game/events/GateBAreaContent.hpp"
#include "game/facility/TemplateJson.hpp"
#include "game/machinery/RoomMachineryContent.hpp"

namespace facility::EventRoomContent {

namespace {

using TemplateJson::Component;
using TemplateJson::Hidden;
using TemplateJson::Number;
using TemplateJson::Object;
using TemplateJson::Vector;
using Fields = std::vector<std::pair<std::string, Json>>;

constexpr float LeverHeight = 1.5F;
constexpr float WallFace = 9.6F;
constexpr float InnerDoor = 7.5F;
// The room sound type of `LoadSound`.
constexpr int RoomAmbience = 1;

Json Path(const std::string& room, std::string_view below) { return Json::FromString(room + "/" + std::string(below)); }

Json Paths(const std::string& room, std::initializer_list<std::string_view> below)
{
    std::vector<Json> paths;
    for (const std::string_view name : below) {
        paths.push_back(Path(room, name));
    }
    return Json::FromArray(paths);
}

Json Trigger(const Vector3& size)
{
    return Component("BoxCollider", {{"isTrigger", Json::FromBool(true)}, {"size", Vector(size)}});
}

// A standing figure of one of the humanoid models, playing its idle clip, with a navigation agent when it walks.
Json Figure(const std::string& name, const char* model, const Vector3& at, float yaw, bool walks,
            std::vector<Json> extra = {})
{
    std::vector<Json> components = std::move(extra);
    if (walks) {
        components.insert(
            components.begin(),
            Component("NavMeshAgent", {{"speed", Number(1.0F)}, {"radius", Number(0.4F)}, {"height", Number(1.9F)}}));
    }
    const Json body =
        Object("Body", "", Vector3(0.0F),
               {Component("SkinnedMeshRenderer", {{"model", Json::FromString(model)}}),
                Component("Animation", {{"model", Json::FromString(model)}, {"clip", Json::FromString("idle")}})});
    return Object(name, "", at, components, {body}, Vector3(1.0F), Vector3(0.0F, yaw, 0.0F));
}

Json Point(const std::string& name, const Vector3& at) { return Object(name, "", at); }

Json Sound(const std::string& name, const Vector3& at, bool loop = false)
{
    return Object(name, "", at,
                  {Component("AudioSource", {{"playOnAwake", Json::FromBool(loop)},
                                             {"loop", Json::FromBool(loop)},
                                             {"spatial", Json::FromBool(true)},
                                             {"maxDistance", Number(20.0F)}})});
}

void Append(std::vector<Json>& objects, std::vector<Json> more)
{
    objects.insert(objects.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

Fields LeverFields(float at, std::pair<const char*, std::string> room = {})
{
    Fields fields = {{"rotationX", Number(at)}, {"maxRotation", Number(90.0F)}, {"minRotation", Number(-90.0F)}};
    if (room.first != nullptr) {
        fields.emplace_back(room.first, Json::FromString(room.second));
    }
    return fields;
}

// The two doors of a straight room's own, inside its north and south doorways.
std::vector<Json> InnerDoors(const std::string& room)
{
    return {RoomMachineryContent::RoomDoor(room, "DoorNorth", {0.0F, 0.0F, InnerDoor}, 0.0),
            RoomMachineryContent::RoomDoor(room, "DoorSouth", {0.0F, 0.0F, -InnerDoor}, 180.0)};
}

// The first checkpoint: the VYR-1048 figure waits in the event object until the player's first contact with the
// room trigger, so the wave and its achievement come when the player is there.
std::vector<Json> Checkpoint1(const std::string& room)
{
    const Json figure = Figure("VYR1048", "humanoid_subject.glb", {-3.0F, 0.0F, 3.0F}, 180.0F, false);
    const Json event = Object(EventObject, "", Vector3(0.0F),
                              {Component("checkpoint1", {{"vyr1048", Path(room, "Event/VYR1048")},
                                                         {"hi", Json::FromString("attack")},
                                                         {"idle", Json::FromString("idle")},
                                                         {"lo", Json::FromString(room)}})},
                              {figure});
    const Json trigger = Object("EventTrigger", "", {0.0F, 3.0F, 0.0F},
                                {Trigger({19.0F, 6.0F, 19.0F}),
                                 Component("Events", {{"type", Number(1.0F)}, {"Event", Path(room, EventObject)}})});
    return {Hidden(event), trigger};
}

// The second checkpoint: a band across the middle of the room that anything passing through crosses.
std::vector<Json> Checkpoint2()
{
    return {Object(EventObject, "", {0.0F, 3.0F, 0.0F}, {Trigger({19.0F, 6.0F, 2.0F}), Component("checkpoint2", {})})};
}

// The warhead room: the alpha lever on the west wall, the omega lever on the east, both down (disarmed).
std::vector<Json> WarheadRoom(const std::string& room)
{
    std::vector<Json> objects = {Object(EventObject, "", Vector3(0.0F),
                                        {Component("room2nuclear", {{"AWLever", Path(room, "AlphaLever/Handle")},
                                                                    {"OWLever", Path(room, "OmegaLever/Handle")}})})};
    Append(objects,
           RoomMachineryContent::WallLever("AlphaLever", {-WallFace, LeverHeight, 0.0F}, 90.0, LeverFields(-90.0F)));
    Append(objects,
           RoomMachineryContent::WallLever("OmegaLever", {WallFace, LeverHeight, 0.0F}, -90.0, LeverFields(-90.0F)));
    return objects;
}

// The server room: the guard and the VYR-096 figure of the opening scene between the room's own two doors, the
// marks of the fight, and the generator, fuel pump and power levers on the east wall. The doors open with the
// generator and the fuel pump up and the power lever down, so the power lever starts up.
std::vector<Json> ServerRoom(const std::string& room)
{
    const std::string event = room + "/" + EventObject;
    std::vector<Json> objects = InnerDoors(room);
    Fields fields = {
        {"generatorLever", Path(room, "GeneratorLever/Handle")},
        {"fuelPumpLever", Path(room, "FuelPumpLever/Handle")},
        {"powerLever", Path(room, "PowerLever/Handle")},
        {"guard", Path(room, "Guard")},
        {"vyr096", Path(room, "VYR096")},
        {"vyr096WayPoint", Path(room, "VYR096WayPoint")},
        {"guardWayPoint", Path(room, "GuardWayPoint")},
        {"guardWayPoint2", Path(room, "GuardWayPoint2")},
        {"decals", Path(room, "Decals")},
        {"vyr096Walk", Json::FromString("walk")},
        {"vyr096panic", Json::FromString("idle")},
        {"vyr096jump", Json::FromString("run")},
        {"guardShoot", Json::FromString("attack")},
        {"guardWalk", Json::FromString("walk")},
        {"guardIdle", Json::FromString("idle")},
        {"source", Path(room, "GuardLines")},
        {"generatorSouce", Path(room, "GeneratorSound")},
        {"lo", Json::FromString(room)},
        {"doors", Paths(room, {"DoorNorth/Door", "DoorSouth/Door"})},
    };
    objects.push_back(
        Object(EventObject, "", {0.0F, 3.0F, 0.0F},
               {Trigger({19.0F, 6.0F, 2.0F * InnerDoor - 1.0F}), Component("room2servers", std::move(fields))}));
    objects.push_back(Hidden(Figure("Guard", "humanoid_guard.glb", {-4.0F, 0.0F, -6.0F}, 0.0F, true,
                                    {Component("AudioSource", {{"playOnAwake", Json::FromBool(false)},
                                                               {"spatial", Json::FromBool(true)},
                                                               {"maxDistance", Number(40.0F)}})})));
    objects.push_back(Hidden(Figure("VYR096", "humanoid_subject.glb", {4.0F, 0.0F, 6.0F}, 180.0F, true)));
    objects.push_back(Point("VYR096WayPoint", {3.0F, 0.0F, 2.0F}));
    objects.push_back(Point("GuardWayPoint", {-4.0F, 0.0F, -3.0F}));
    objects.push_back(Point("GuardWayPoint2", {0.0F, 0.0F, -5.0F}));
    std::vector<Json> marks;
    const Vector3 spots[] = {{0.4F, 0.01F, -4.6F}, {-0.8F, 0.01F, -5.5F}, {1.1F, 0.01F, -3.9F}};
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        marks.push_back(Object("Mark" + std::to_string(i + 1), "", spots[i],
                               {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                                Component("MeshRenderer", {{"color", Json::FromArray({Number(0.25F), Number(0.02F),
                                                                                      Number(0.02F), Number(1.0F)})}})},
                               {}, {0.9F, 0.01F, 0.6F}));
    }
    objects.push_back(Hidden(Object("Decals", "", Vector3(0.0F), {}, marks)));
    objects.push_back(Sound("GuardLines", {0.0F, 2.0F, 0.0F}));
    Json generator = Sound("GeneratorSound", {WallFace - 1.0F, 1.0F, 6.0F}, true);
    std::vector<std::pair<std::string, Json>> members = generator.Members();
    for (auto& [name, value] : members) {
        if (name == "components") {
            std::vector<Json> components = value.Items();
            components.push_back(
                Component("LoadSound", {{"type", Json::FromInt(RoomAmbience)}, {"name", Json::FromString("Fan")}}));
            value = Json::FromArray(components);
        }
    }
    objects.push_back(Hidden(Json::FromObject(members)));
    const std::pair<const char*, float> levers[] = {
        {"GeneratorLever", -90.0F}, {"FuelPumpLever", -90.0F}, {"PowerLever", 90.0F}};
    float z = -3.0F;
    for (const auto& [name, angle] : levers) {
        Append(objects, RoomMachineryContent::WallLever(name, {WallFace, LeverHeight, z}, -90.0,
                                                        LeverFields(angle, {"room2servers", event})));
        z += 3.0F;
    }
    return objects;
}

// The light-zone lockdown room: the room's own two doors, the lockdown lever on the west wall with the green lamp
// that lights once the lockdown is lifted, where VYR-049 comes out and the ends of its two legs.
std::vector<Json> LockdownRoom(const std::string& room)
{
    const std::string event = room + "/" + EventObject;
    std::vector<Json> objects = InnerDoors(room);
    objects.push_back(Object(EventObject, "", {0.0F, 3.0F, 0.0F},
                             {Trigger({19.0F, 6.0F, 2.0F * InnerDoor - 1.0F}),
                              Component("room2sl", {{"doors", Paths(room, {"DoorNorth/Door", "DoorSouth/Door"})},
                                                    {"ray", Path(room, "LockdownLifted")},
                                                    {"lever", Path(room, "LockdownLever/Handle")},
                                                    {"vyr049spawnPoint", Path(room, "VYR049Spawn")},
                                                    {"vyr049MovePoint", Paths(room, {"VYR049Point1", "VYR049Point2"})},
                                                    {"lo", Json::FromString(room)}})}));
    Append(objects, RoomMachineryContent::WallLever("LockdownLever", {-WallFace, LeverHeight, 0.0F}, 90.0,
                                                    LeverFields(-90.0F, {"room2sl", event})));
    objects.push_back(Hidden(
        Object("LockdownLifted", "", {-WallFace, 2.4F, 0.0F},
               {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                Component("MeshRenderer",
                          {{"color", Json::FromArray({Number(0.1F), Number(0.9F), Number(0.2F), Number(1.0F)})}})},
               {}, {0.15F, 0.15F, 0.15F})));
    objects.push_back(Point("VYR049Spawn", {6.0F, 0.0F, 5.0F}));
    objects.push_back(Point("VYR049Point1", {5.0F, 0.0F, -2.0F}));
    objects.push_back(Point("VYR049Point2", {0.0F, 0.0F, -5.5F}));
    return objects;
}

// The storage room: the storage cage's door before the closed north wall, worked only by the two levers beside it.
std::vector<Json> StorageRoom(const std::string& room)
{
    const std::string event = room + "/" + EventObject;
    std::vector<Json> objects = {
        RoomMachineryContent::RoomDoor(room, "StorageDoor", {0.0F, 0.0F, 5.0F}, 180.0, false),
        Object(
            EventObject, "", Vector3(0.0F),
            {Component("room3storage", {{"door", Path(room, "StorageDoor/Door")},
                                        {"levers", Paths(room, {"StorageLever1/Handle", "StorageLever2/Handle"})}})})};
    Append(objects, RoomMachineryContent::WallLever("StorageLever1", {-4.0F, LeverHeight, 4.6F}, 180.0,
                                                    LeverFields(-90.0F, {"room3storage", event})));
    Append(objects, RoomMachineryContent::WallLever("StorageLever2", {4.0F, LeverHeight, 4.6F}, 180.0,
                                                    LeverFields(-90.0F, {"room3storage", event})));
    return objects;
}

constexpr std::string_view WithEventObject[] = {"checkpoint1", "room2offices"};

} // namespace

std::vector<Json> EventObjects(const std::string& room)
{
    if (room == "checkpoint1") {
        return Checkpoint1(room);
    }
    if (room == "checkpoint2") {
        return Checkpoint2();
    }
    if (room == "room2nuke") {
        return WarheadRoom(room);
    }
    if (room == "room2servers") {
        return ServerRoom(room);
    }
    if (room == "room2sl") {
        return LockdownRoom(room);
    }
    if (room == "room3storage") {
        return StorageRoom(room);
    }
    if (room == "exit1") {
        return {GateBAreaContent::Objects(room)};
    }
    if (room == "room2offices") {
        // The offices' own event comes with VYR-035's escape; until then its object waits empty.
        return {Hidden(Object(EventObject, "", Vector3(0.0F)))};
    }
    return {};
}

std::vector<Json> RootComponents(const std::string& room)
{
    if (room != "room2offices") {
        return {};
    }
    // The second checkpoint looks for the offices' trigger on the object that carries the room.
    return {Component("Events", {{"type", Number(0.0F)}, {"Event", Path(room, EventObject)}}),
            Component("BoxCollider", {{"isTrigger", Json::FromBool(true)},
                                      {"center", Vector({0.0F, 3.0F, 0.0F})},
                                      {"size", Vector({19.0F, 6.0F, 19.0F})}})};
}

bool HasEventObject(const std::string& room)
{
    return std::find(std::begin(WithEventObject), std::end(WithEventObject), room) != std::end(WithEventObject);
}

} // namespace facility::EventRoomContent
