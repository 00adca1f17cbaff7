/*
 * Builds the room templates as JSON. RoomShellSpecs turns the forced table, the checkpoints and a
 * table of plain rooms into specs: Spec fills in the defaults, then ApplyExceptions overrides them
 * by room name. RoomShellTemplate assembles one spec into a root object with its children, and
 * TemplateText formats such an object as text. DoorwayDirections feeds the walls, the door points
 * and the floor patches alike, so changing a shape there moves all three together. Positions are
 * relative to the middle of the room at floor level, with north toward +z.
 */
#include "game/facility/RoomShells.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <string_view>
#include <utility>

#include "game/events/EventRoomContent.hpp"
#include "game/events/GateBAreaContent.hpp"
#include "game/facility/ForcedRoomTable.hpp"
#include "game/facility/LevelExtrasContent.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomDressing.hpp"
#include "game/facility/SoundPlacements.hpp"
#include "game/facility/TemplateJson.hpp"
#include "game/machinery/ElevatorContent.hpp"
#include "game/machinery/RoomMachineryContent.hpp"

namespace facility {

namespace {

using TemplateJson::Component;
using TemplateJson::Number;
using TemplateJson::Object;
using TemplateJson::Vector;

constexpr float SlabThickness = 0.2F;
// Forced rooms are also marked spawnOnce, which RoomPicker::PickByWeight skips, so this weight
// never enters its total. The plain rooms share one weight and are therefore equally likely among
// themselves.
constexpr int ForcedCommonness = 10;
constexpr int PlainCommonness = 50;
// A room's placed sounds fade out by the next room.
constexpr float SoundReach = 14.0F;

// The items a new game lays in the start room, each a copy of its item template marked as a start item.
Json StartRoomItems()
{
    // The id serves twice, as the placed object's name and as the item template it refers to.
    struct Lying {
        const char* id;
        Vector3 at;
    };
    static constexpr Lying Items[] = {{"firstaid", {2.5F, 0.08F, 7.0F}},
                                      {"gasmask", {-2.5F, 0.13F, 7.0F}},
                                      {"key1", {0.0F, 0.02F, 8.0F}},
                                      {"clipboard", {5.0F, 0.02F, 7.0F}},
                                      {"vest", {-5.0F, 0.08F, 7.0F}}};
    std::vector<Json> children;
    for (const Lying& item : Items) {
        children.push_back(
            Json::FromObject({{"name", Json::FromString(item.id)},
                              {"template", Json::FromString(item.id)},
                              {"position", TemplateJson::Vector(item.at)},
                              {"components", Json::FromArray({TemplateJson::Component("StartItems", {})})}}));
    }
    return TemplateJson::Object("StartRoomItems", "", Vector3(0.0F), {}, children);
}

// Rooms that stand wherever they are put: the start, the checkpoints, the gates and the rooms whose own
// volumes reach beyond their cell.
constexpr std::array<std::string_view, 8> overlapExempt = {
    "start", "checkpoint1", "checkpoint2", "exit1", "gateaentrance", "room049", "room2tunnel", "room3storage"};

// An axis-aligned piece of the shell: its middle relative to the room, and its full extents rather
// than half extents, because the size becomes the scale of a unit cube.
struct Box {
    std::string name;
    Vector3 center;
    Vector3 size;
};

// Expects one of the four unit directions. The result becomes part of object names such as
// "MeshWallNorth" and "DoorPointNorth". Whatever is neither north, south nor east comes out as
// "West".
std::string SideName(const Vector3& direction)
{
    if (direction.z > 0.5F) {
        return "North";
    }
    if (direction.z < -0.5F) {
        return "South";
    }
    return direction.x > 0.5F ? "East" : "West";
}

bool Opens(int shape, const Vector3& direction)
{
    // Exact comparison of floats works because both sides come from the same literals in
    // DoorwayDirections; a computed or rotated direction could miss.
    const std::vector<Vector3> doorways = DoorwayDirections(shape);
    return std::find(doorways.begin(), doorways.end(), direction) != doorways.end();
}

// A wall along one side: whole when the side is closed, two pieces around the doorway when it is open.
void AddWall(int shape, const Vector3& direction, std::vector<Box>& boxes)
{
    // For east (1, 0, 0) the wall runs along z: across is (0, 0, 1), the middle is (10, 3, 0), and
    // a closed wall measures 0.5 by 6 by 20. Taking absolute values keeps the sizes positive for
    // south and west.
    const Vector3 across(std::abs(direction.z), 0.0F, std::abs(direction.x));
    const Vector3 middle = direction * (RoomWidth * 0.5F) + Vector3(0.0F, WallHeight * 0.5F, 0.0F);
    const Vector3 thickness = Vector3(std::abs(direction.x), 0.0F, std::abs(direction.z)) * WallThickness;
    const std::string name = "MeshWall" + SideName(direction);
    if (!Opens(shape, direction)) {
        boxes.push_back({name, middle, across * RoomWidth + thickness + Vector3(0.0F, WallHeight, 0.0F)});
        return;
    }
    // With a 20 wide room and a 4 wide doorway each piece is 8 long and sits 6 from the middle, so
    // the two cover -10 to -2 and 2 to 10. Both have the full wall height, so the opening reaches
    // the ceiling.
    const float piece = (RoomWidth - DoorwayWidth) * 0.5F;
    const float offset = (DoorwayWidth + piece) * 0.5F;
    for (const float side : {-1.0F, 1.0F}) {
        boxes.push_back({name + (side < 0.0F ? "A" : "B"), middle + across * (side * offset),
                         across * piece + thickness + Vector3(0.0F, WallHeight, 0.0F)});
    }
}

std::vector<Box> ShellBoxes(int shape)
{
    // The slabs lie outside the room's height: the floor spans -0.2 to 0 and the ceiling 6 to 6.2.
    // That keeps the walking surface at exactly y = 0, where markers and door points are placed.
    std::vector<Box> boxes = {
        {"MeshFloor", {0.0F, -SlabThickness * 0.5F, 0.0F}, {RoomWidth, SlabThickness, RoomWidth}},
        {"MeshCeiling", {0.0F, WallHeight + SlabThickness * 0.5F, 0.0F}, {RoomWidth, SlabThickness, RoomWidth}},
    };
    // ROOM4 serves here as the list of all four sides; the room's real shape then decides in
    // AddWall which of them are open.
    for (const Vector3& direction : DoorwayDirections(ROOM4)) {
        AddWall(shape, direction, boxes);
    }
    return boxes;
}

Json MeshObject(int shape, int zone)
{
    std::vector<Json> pieces;
    for (const Box& box : ShellBoxes(shape)) {
        // A unit cube scaled to the piece, drawn with its zone's surface and solid.
        pieces.push_back(
            Object(box.name, "", box.center,
                   {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                    Component("MeshRenderer", {{"material", Json::FromString(ZoneSurface(zone, box.name))}}),
                    Component("BoxCollider", {})},
                   {}, box.size));
    }
    return Object("Mesh", "", Vector3(0.0F), {}, pieces);
}

// Heavy containment has doors of the second kind; the other zones of the first.
std::string DoorTag(const RoomShellSpec& spec) { return spec.zone[0] == 2 ? "Door2Spawn" : "Door1Spawn"; }

// A door stands across its doorway: the doorways on the x sides turn it a quarter round.
Json DoorPoint(const std::string& name, const std::string& tag, const Vector3& position, float yaw)
{
    std::vector<std::pair<std::string, Json>> members = {
        {"name", Json::FromString(name)}, {"tag", Json::FromString(tag)}, {"position", Vector(position)}};
    // A rotation is written only when there is one, so north and south door points carry no
    // rotation member.
    if (yaw != 0.0F) {
        members.emplace_back("rotation", Vector(Vector3(0.0F, yaw, 0.0F)));
    }
    return Json::FromObject(members);
}

std::vector<Json> Doorways(const RoomShellSpec& spec)
{
    std::vector<Json> objects;
    for (const Vector3& direction : DoorwayDirections(spec.Shape)) {
        const std::string side = SideName(direction);
        // The distance of 10.25 is the outer face of the wall: half the room's width of 20 plus
        // half the wall's thickness of 0.5.
        const Vector3 edge = direction * DoorwayDistance;
        objects.push_back(DoorPoint("DoorPoint" + side, DoorTag(spec), edge, direction.x != 0.0F ? 90.0F : 0.0F));
        // The patch is as wide as the doorway and 1 deep through it. Since it is centred on the
        // outer wall face, it reaches 0.5 to either side of it, and width and depth swap places
        // for the east and west doorways.
        const Vector3 patch =
            direction.x != 0.0F ? Vector3(1.0F, 0.02F, DoorwayWidth) : Vector3(DoorwayWidth, 0.02F, 1.0F);
        objects.push_back(Object("NavPatch" + side, "NAVWalkableTag", edge, {Component("BoxCollider", {})}, {}, patch));
    }
    return objects;
}

Json RoomsComponent(const RoomShellSpec& spec)
{
    std::vector<Json> zones;
    // All four entries are written, unused zeros included. Cells ask for zones 1 to 3, so a zero
    // never makes the room a candidate.
    for (const int zone : spec.zone) {
        zones.push_back(Json::FromInt(zone));
    }
    return Component("Rooms", {{"roomName", Json::FromString(spec.roomName)},
                               {"zone", Json::FromArray(zones)},
                               {"Shape", Json::FromInt(spec.Shape)},
                               {"Commonness", Json::FromInt(spec.Commonness)},
                               {"spawnOnce", Json::FromBool(spec.spawnOnce)},
                               {"DisableOverlapCheck", Json::FromBool(spec.exemptFromOverlap)},
                               {"fullDisableOverlapCheck", Json::FromBool(spec.exemptFromOverlap)}});
}

Json LevelObjectComponent(const RoomShellSpec& spec)
{
    // Straights lay their decals along their length.
    const bool straight = spec.Shape == ROOM2;
    std::vector<std::pair<std::string, Json>> fields = {{"room", Json::FromBool(true)},
                                                        {"spawnSprites", Json::FromBool(true)},
                                                        {"maxSpawnX", Json::FromInt(straight ? 2 : 4)},
                                                        {"maxSpawnZ", Json::FromInt(straight ? 8 : 4)}};
    // The path begins with the room's name because RoomShellTemplate gives the root object that
    // same name; renaming one without the other breaks the reference.
    if (EventRoomContent::HasEventObject(spec.roomName)) {
        fields.emplace_back("Event", Json::FromString(spec.roomName + "/" + EventRoomContent::EventObject));
    }
    return Component("LevelObject", std::move(fields));
}

Json EntryVolume(const RoomShellSpec& spec)
{
    // The trigger fills the room from floor to ceiling: 20 by 6 by 20, centred at height 3. It
    // reports volumeRoomName, which can differ from the template's own name.
    return Object("RoomVolume", "", {0.0F, WallHeight * 0.5F, 0.0F},
                  {Component("AmbienceRoom", {{"roomName", Json::FromString(spec.volumeRoomName)},
                                              {"zone", Json::FromInt(spec.volumeZone)},
                                              {"sound", Json::FromString(spec.sound)}}),
                   Component("BoxCollider", {{"isTrigger", Json::FromBool(true)},
                                             {"size", Vector({RoomWidth, WallHeight, RoomWidth})}})});
}

// The objects that give the room its placed sounds: a looping positional source in the middle of the room and the
// LoadSound that fills and starts it. The source plays on wake, so it resumes when culling shows the room again.
std::vector<Json> SoundObjects(std::string_view roomName)
{
    std::vector<Json> objects;
    // A room may have several placements and gets one object for each; a room without any gets an
    // empty list. The name comparison is exact, including case.
    for (const SoundPlacement& placement : SoundPlacements()) {
        if (placement.templateName != roomName) {
            continue;
        }
        objects.push_back(Object(std::string(placement.object), "", {0.0F, WallHeight * 0.5F, 0.0F},
                                 {Component("AudioSource", {{"playOnAwake", Json::FromBool(true)},
                                                            {"loop", Json::FromBool(true)},
                                                            {"spatial", Json::FromBool(true)},
                                                            {"maxDistance", Number(SoundReach)}}),
                                  Component("LoadSound", {{"type", Json::FromInt(placement.type)},
                                                          {"name", Json::FromString(placement.name)}})}));
    }
    return objects;
}

RoomShellSpec Spec(std::string name, int shape, std::array<int, 4> zone, bool forced)
{
    RoomShellSpec spec;
    // The lookup has to come before the next line, which moves the name away.
    spec.exemptFromOverlap = std::find(overlapExempt.begin(), overlapExempt.end(), name) != overlapExempt.end();
    spec.roomName = std::move(name);
    spec.Shape = shape;
    spec.zone = zone;
    spec.spawnOnce = forced;
    spec.Commonness = forced ? ForcedCommonness : PlainCommonness;
    spec.volumeRoomName = spec.roomName;
    // The hub numbers the zones from 0; a room of several zones keeps the zone and the music the player brings.
    const bool oneZone = zone[1] == 0;
    // Zones {3, 0, 0, 0} give volume zone 2 and the sound "zone3", while {1, 3, 0, 0} gives -1.
    // Only the second entry is tested, so a room of several zones has to list them from the front
    // without gaps.
    spec.volumeZone = oneZone ? zone[0] - 1 : -1;
    spec.sound = oneZone ? "zone" + std::to_string(zone[0]) : "";
    return spec;
}

// The few names whose hub identity, music or markers differ from the rule.
void ApplyExceptions(RoomShellSpec& spec)
{
    // This refers into the spec itself. The branches below change other fields but must leave
    // roomName alone, or the name would change under the code still using it. A name without a
    // branch keeps all its defaults.
    const std::string& name = spec.roomName;
    if (name == "008") {
        spec.volumeRoomName = "room008";
    } else if (name == "gateaentrance") {
        // Only the volume's name differs in case. The template keeps "gateaentrance", which is
        // also the spelling that the overlap exemption list matches.
        spec.volumeRoomName = "gateAentrance";
        spec.extras = {RoomMachineryContent::GateContainmentDoor("GateAContDoor")};
    } else if (name == "exit1") {
        spec.extras = {RoomMachineryContent::GateContainmentDoor("GateBContDoor"),
                       ElevatorContent::GateB(name, GateBAreaContent::SurfaceHeight)};
    } else if (name == "room2testroom2") {
        spec.extras = {RoomMachineryContent::CodeDoor(name, "AccessCode")};
    } else if (name == "testroom") {
        spec.extras = {RoomMachineryContent::CodeDoor(name, "MTCode")};
    } else if (name == "room2ccont") {
        spec.extras = RoomMachineryContent::ControlLever();
    } else if (name == "checkpoint1" || name == "checkpoint2") {
        // The checkpoints have a single zone, yet their volume is set to -1 like that of a room
        // with several. The sound Spec chose stays: "zone1" for the first and "zone3" for the
        // second.
        spec.volumeZone = -1;
        spec.extras = {LevelExtrasContent::ZoneBorderVolume(name == "checkpoint1" ? 2 : 3),
                       LevelExtrasContent::ZoneAmbience(name, spec.zone[0])};
    } else if (name == "room2tunnel") {
        // The assignment replaces the whole list, so the generator has to be set before the lifts
        // are appended.
        spec.extras = {LevelExtrasContent::TunnelGenerator()};
        for (Json& lift : ElevatorContent::Tunnel(name)) {
            spec.extras.push_back(std::move(lift));
        }
    } else if (name == "room3storage") {
        spec.sound = "room3storage";
    } else if (name == "room079") {
        spec.sound = "079";
    } else if (name == "coffin") {
        spec.sound = "895";
    } else if (name == "room049") {
        spec.sound = "049";
    } else if (name == "start") {
        spec.markers = {{"PlayerSpawn", "playerspawn", {0.0F, 0.0F, 4.0F}},
                        {"VYR173Spawn", "vyr173spawn", {0.0F, 0.0F, 9.0F}},
                        {"ToTeleport", "ToTeleport", {0.0F, 0.0F, 2.0F}}};
        spec.extras = {RoomMachineryContent::BreachAlarm(name), StartRoomItems()};
    } else if (name == "room106") {
        spec.markers = {{"VYR106Spawn", "vyr106spawn", {0.0F, 0.0F, 4.0F}}};
    } else if (name == "room2vyrs") {
        spec.markers = {{"VYR066Spawn", "", {4.0F, 0.0F, 0.0F}}};
    } else if (name == "room860") {
        // Names and z positions are read in step from two tables, so ForestExitZ needs an entry
        // for each name in ForestExits. All the exits share one x.
        for (std::size_t exit = 0; exit < std::size(LevelExtrasContent::ForestExits); ++exit) {
            spec.markers.push_back({LevelExtrasContent::ForestExits[exit],
                                    "",
                                    {LevelExtrasContent::ForestExitX, 0.0F, LevelExtrasContent::ForestExitZ[exit]}});
        }
        spec.extras = {LevelExtrasContent::ForestEntranceDoor("room860")};
    } else if (name == "room1lifts") {
        spec.markers = {{"MTF_START", "", {0.0F, 0.0F, 4.0F}}};
    }
}

} // namespace

std::vector<Vector3> DoorwayDirections(int shape)
{
    const Vector3 north(0.0F, 0.0F, 1.0F);
    const Vector3 south(0.0F, 0.0F, -1.0F);
    const Vector3 east(1.0F, 0.0F, 0.0F);
    const Vector3 west(-1.0F, 0.0F, 0.0F);
    // Doorway objects are created in the order listed here. An unknown shape yields no directions,
    // and its shell then comes out closed on all four sides, with no door points or floor patches.
    switch (shape) {
    case ROOM1:
        return {south};
    case ROOM2:
        return {north, south};
    case ROOM2C:
        return {east, south};
    case ROOM3:
        return {east, south, west};
    case ROOM4:
        return {north, east, south, west};
    default:
        return {};
    }
}

std::vector<RoomShellSpec> RoomShellSpecs()
{
    std::vector<RoomShellSpec> specs;
    for (const ForcedRoom& room : ForcedRoomTable::Rooms()) {
        // The table counts zones from 0 while templates count from 1, so a table zone of 2 becomes
        // {3, 0, 0, 0}. Zero stays free to mean an unused entry.
        specs.push_back(Spec(std::string(room.name), room.shape, {room.zone + 1, 0, 0, 0}, true));
    }
    // Marked as forced, the checkpoints are placed by name and stay out of the weighted draw.
    specs.push_back(Spec("checkpoint1", ROOM2, {1, 0, 0, 0}, true));
    specs.push_back(Spec("checkpoint2", ROOM2, {3, 0, 0, 0}, true));
    // These twelve rooms cover all fifteen pairs of zone and shape, each pair exactly once:
    // "endroom" serves ROOM1 in all three zones and "room3" serves ROOM3 in zones 1 and 3.
    // Dropping a row would leave the weighted draw without a candidate for its pairs in a registry
    // made from these specs. "room4tunnels" and "room4z3" are also the names
    // RoomPicker::StandInName returns, so they must be spelled alike in both places.
    const std::pair<const char*, std::pair<int, std::array<int, 4>>> plain[] = {
        {"room4tunnels", {ROOM4, {2, 0, 0, 0}}},  {"room4z3", {ROOM4, {3, 0, 0, 0}}},
        {"endroom", {ROOM1, {1, 2, 3, 0}}},       {"room2", {ROOM2, {1, 0, 0, 0}}},
        {"room2c", {ROOM2C, {1, 0, 0, 0}}},       {"room3", {ROOM3, {1, 3, 0, 0}}},
        {"room4", {ROOM4, {1, 0, 0, 0}}},         {"tunnel", {ROOM2, {2, 0, 0, 0}}},
        {"room2ctunnel", {ROOM2C, {2, 0, 0, 0}}}, {"room3z2", {ROOM3, {2, 0, 0, 0}}},
        {"room2ez", {ROOM2, {3, 0, 0, 0}}},       {"room2cez", {ROOM2C, {3, 0, 0, 0}}},
    };
    for (const auto& [name, shapeAndZone] : plain) {
        specs.push_back(Spec(name, shapeAndZone.first, shapeAndZone.second, false));
    }
    // Runs after Spec because the exceptions overwrite its defaults, and it takes each spec by
    // reference so that the changes land in the list.
    for (RoomShellSpec& spec : specs) {
        ApplyExceptions(spec);
    }
    return specs;
}

Json RoomShellTemplate(const RoomShellSpec& spec)
{
    // The surfaces follow the first listed zone, so a room shared by several zones looks the same
    // in all of them: "endroom" uses those of zone 1.
    std::vector<Json> children = {MeshObject(spec.Shape, spec.zone[0]), EntryVolume(spec)};
    // The lamps go dark with the room when culling switches the room off.
    for (Json& dressing : RoomDressing(spec)) {
        children.push_back(std::move(dressing));
    }
    for (Json& doorway : Doorways(spec)) {
        children.push_back(std::move(doorway));
    }
    // The patrol points and the relocation point sit at fixed spots on the floor, 4 from the
    // middle, whatever the shape, so each room has them even where a side is closed.
    children.push_back(Object("WayPoint1", "", {0.0F, 0.0F, -4.0F}, {Component("NTFWayPoint", {})}));
    children.push_back(Object("WayPoint2", "", {0.0F, 0.0F, 4.0F}, {Component("NTFWayPoint", {})}));
    children.push_back(Object("VYR173Teleport", "VYR173Teleport", {-4.0F, 0.0F, 0.0F}));
    for (const RoomMarker& marker : spec.markers) {
        children.push_back(Object(marker.name, marker.tag, marker.position));
    }
    for (Json& sound : SoundObjects(spec.roomName)) {
        children.push_back(std::move(sound));
    }
    // The extras are copied, not moved, because the spec is const and still belongs to the caller.
    // The doorway and sound objects above come from lists built for this call and can be moved
    // out.
    children.insert(children.end(), spec.extras.begin(), spec.extras.end());
    for (Json& event : EventRoomContent::EventObjects(spec.roomName)) {
        children.push_back(std::move(event));
    }
    std::vector<Json> components = {RoomsComponent(spec), LevelObjectComponent(spec)};
    for (Json& component : EventRoomContent::RootComponents(spec.roomName)) {
        components.push_back(std::move(component));
    }
    // The room's name is used both as the root's name and as its tag.
    return Object(spec.roomName, spec.roomName, Vector3(0.0F), std::move(components), children);
}

// A list that dumps as "[", "0.0,", "3.0", "]" on separate lines becomes "[0.0, 3.0]". Lists
// holding strings, objects or other lists do not match and keep their layout. Neither does a list
// with an exponent such as 1e-05, because the pattern admits no letters.
std::string TemplateText(const Json& content)
{
    // Lists of numbers stay on one line, as a person writes a position.
    static const std::regex numbers(R"(\[\s+(-?[0-9][-0-9.,\s]*?)\s+\])");
    static const std::regex separators(R"(,\s+)");
    // Has to stay a named variable: the matches and the copy position below are iterators into it.
    const std::string text = content.Dump(4);
    std::string result;
    // Marks the end of what has been copied so far. Each pass copies the untouched text before a
    // match, adds the joined list and jumps past the match; the tail follows after the loop.
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), numbers), end; it != end; ++it) {
        // The iterator reports positions from the start of the whole text, not from the previous
        // match, so they can be added to cbegin() directly.
        result.append(last, text.cbegin() + it->position());
        result += "[" + std::regex_replace((*it)[1].str(), separators, ", ") + "]";
        last = text.cbegin() + it->position() + it->length();
    }
    result.append(last, text.cend());
    return result + "\n";
}

Json RoomPlaceholder()
{
    // Rooms is written without fields here, so the template itself names no room, zone or shape.
    return Object(RoomPlaceholderTemplate, "", Vector3(0.0F),
                  {Component("Rooms", {}), Component("NetworkObject", {}), Component("NetworkedRoomObject", {})});
}

} // namespace facility
