/*
 * Builds the furnishing of a room as a tree of JSON objects, from its name, shape and zones.
 * RoomDressing joins three groups: fixtures (lamps and zone fittings), a sign at each doorway, and
 * furniture in the corners. The doorway directions of the shape drive most of the layout, since a
 * side without a doorway counts as a closed wall to hang or lean things on. Positions are relative
 * to the room's centre with the floor at height 0, and nothing is random, so equal specs give
 * equal trees.
 */
#include "game/facility/RoomDressing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/facility/MapGrid.hpp"
#include "game/facility/TemplateJson.hpp"

namespace facility {

namespace {

using TemplateJson::Component;
using TemplateJson::Object;

// The lamp housing is 0.12 high and centred here, so its top ends 0.02 below WallHeight.
constexpr float LampHeight = WallHeight - 0.08F;
constexpr float SignHeight = 2.3F;
// Sideways from the middle of the doorway to the middle of the sign. With a sign 1.6 wide, it
// covers 2.5 to 4.1.
constexpr float SignOffset = 3.3F;
constexpr float CornerInset = 6.6F;

// Each kind needs a case in both KindName and CornerProps, and room names reach it through KindOf.
enum class PropKind { Crates, Offices, Servers, Storage, Checkpoint, Warhead, Containment, Cafeteria, Medical, Lifts };

// The room types whose props differ from a few crates.
constexpr std::array<std::pair<std::string_view, PropKind>, 39> propKinds = {{
    {"start", PropKind::Containment},         {"room178", PropKind::Containment},
    {"914", PropKind::Containment},           {"room205", PropKind::Containment},
    {"room012", PropKind::Containment},       {"room1123", PropKind::Containment},
    {"room2test1074", PropKind::Containment}, {"room1162", PropKind::Containment},
    {"room079", PropKind::Containment},       {"room106", PropKind::Containment},
    {"008", PropKind::Containment},           {"room035", PropKind::Containment},
    {"coffin", PropKind::Containment},        {"room049", PropKind::Containment},
    {"room513", PropKind::Containment},       {"room966", PropKind::Containment},
    {"room860", PropKind::Containment},       {"room2poffices", PropKind::Offices},
    {"room2poffices2", PropKind::Offices},    {"room2offices", PropKind::Offices},
    {"room2offices2", PropKind::Offices},     {"room2offices4", PropKind::Offices},
    {"room3offices", PropKind::Offices},      {"room2sroom", PropKind::Offices},
    {"room2sl", PropKind::Offices},           {"room4info", PropKind::Offices},
    {"room2servers", PropKind::Servers},      {"room2servers2", PropKind::Servers},
    {"room3servers", PropKind::Servers},      {"room3servers2", PropKind::Servers},
    {"room2storage", PropKind::Storage},      {"room3storage", PropKind::Storage},
    {"room2closets", PropKind::Storage},      {"room1archive", PropKind::Storage},
    {"checkpoint1", PropKind::Checkpoint},    {"checkpoint2", PropKind::Checkpoint},
    {"room2nuke", PropKind::Warhead},         {"room2cafeteria", PropKind::Cafeteria},
    {"medibay", PropKind::Medical},
}};

// Names must match exactly. The table is searched first, then the few names handled below it, and
// whatever is left gets crates. The table's length is part of its type, so adding a row means
// raising that number too.
PropKind KindOf(std::string_view roomName)
{
    for (const auto& [name, kind] : propKinds) {
        if (name == roomName) {
            return kind;
        }
    }
    if (roomName == "room1lifts" || roomName == "room2elevator") {
        return PropKind::Lifts;
    }
    if (roomName == "lockroom" || roomName == "lockroom2") {
        return PropKind::Checkpoint;
    }
    return PropKind::Crates;
}

// What the corners of a room kind hold, as their objects are named.
std::string_view KindName(PropKind kind)
{
    switch (kind) {
    case PropKind::Offices:
        return "Desk";
    case PropKind::Servers:
        return "Racks";
    case PropKind::Storage:
        return "Shelf";
    case PropKind::Checkpoint:
        return "Booth";
    case PropKind::Warhead:
        return "Console";
    case PropKind::Containment:
        return "Cell";
    case PropKind::Cafeteria:
        return "Table";
    case PropKind::Medical:
        return "Bed";
    case PropKind::Lifts:
        return "Lift";
    case PropKind::Crates:
        return "Crates";
    }
    return "Props";
}

// A box of a material, with or without a collider.
Json Piece(const std::string& name, const Vector3& centre, const Vector3& size, std::string_view material,
           bool solid = true, const Vector3& rotation = Vector3(0.0F))
{
    std::vector<Json> components = {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                                    Component("MeshRenderer", {{"material", Json::FromString(material)}})};
    // Small or flat parts pass false and take no part in collisions.
    if (solid) {
        components.push_back(Component("BoxCollider", {}));
    }
    return Object(name, "", centre, components, {}, size, rotation);
}

// An object without components that only carries its children. Their positions are in its frame,
// so the yaw turns a whole piece of furniture at once, and the scale of 1 leaves their sizes
// alone.
Json Group(const std::string& name, const Vector3& at, std::vector<Json> children, float yaw = 0.0F)
{
    return Object(name, "", at, {}, std::move(children), Vector3(1.0F), Vector3(0.0F, yaw, 0.0F));
}

// Takes the sides of ROOM4 and drops those the given shape opens; for ROOM4 itself nothing is
// left. Comparing the vectors exactly works because both lists come from the same function.
std::vector<Vector3> ClosedSides(int shape)
{
    std::vector<Vector3> closed;
    const std::vector<Vector3> open = DoorwayDirections(shape);
    for (const Vector3& side : DoorwayDirections(ROOM4)) {
        if (std::find(open.begin(), open.end(), side) == open.end()) {
            closed.push_back(side);
        }
    }
    return closed;
}

// The yaw that turns local +z to the side.
float YawToward(const Vector3& side) { return glm::degrees(std::atan2(side.x, side.z)); }

std::array<Vector3, 4> Corners()
{
    return {{{-CornerInset, 0.0F, -CornerInset},
             {CornerInset, 0.0F, -CornerInset},
             {-CornerInset, 0.0F, CornerInset},
             {CornerInset, 0.0F, CornerInset}}};
}

// Ceiling lamps in a row along the room's length, or on the four quarters of a wide room: each a housing, a
// glowing panel and a light below it.
std::vector<Json> Lamps(int shape)
{
    std::vector<Vector3> places;
    // These two shapes get two lamps along z, the others four in a square.
    if (shape == ROOM1 || shape == ROOM2) {
        places = {{0.0F, LampHeight, -5.0F}, {0.0F, LampHeight, 5.0F}};
    } else {
        places = {
            {-5.0F, LampHeight, -5.0F}, {5.0F, LampHeight, -5.0F}, {-5.0F, LampHeight, 5.0F}, {5.0F, LampHeight, 5.0F}};
    }
    const bool row = places.size() == 2;
    // Two lamps have to light the room that four light elsewhere, so each is stronger and reaches
    // further: 1.5 and 22 against 1.1 and 18.
    const float intensity = row ? 1.5F : 1.1F;
    std::vector<Json> lamps;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Hangs 0.45 below the housing's centre, clear of the panel at 0.07. The same object goes
        // into each lamp.
        Json light = Object("Light", "", {0.0F, -0.45F, 0.0F},
                            {Component("Light", {{"type", Json::FromString("Point")},
                                                 {"color", TemplateJson::Rgb(1.0, 0.95, 0.86)},
                                                 {"intensity", Json::FromFloat(intensity)},
                                                 {"range", Json::FromFloat(row ? 22.0 : 18.0)}})});
        lamps.push_back(
            Group("Lamp" + std::to_string(i + 1), places[i],
                  {Piece("Housing", Vector3(0.0F), {0.6F, 0.12F, 1.6F}, "fixture_metal", false),
                   Piece("Panel", {0.0F, -0.07F, 0.0F}, {0.46F, 0.02F, 1.44F}, "lamp_glow", false), light}));
    }
    return lamps;
}

// Vents in the ceiling and high on a closed wall; heavy containment runs pipes along its closed walls instead and
// the entrance zone cable trays, and heavy containment marks each doorway with warning stripes.
std::vector<Json> ZoneFixtures(const RoomShellSpec& spec)
{
    std::vector<Json> fixtures;
    // Only the first entry sets the style, so a room listed for {2, 3, 0, 0} is fitted out as zone
    // 2 wherever it is placed.
    const int zone = spec.zone[0];
    const std::vector<Vector3> closed = ClosedSides(spec.Shape);
    // Distance from the room's centre to the inner face of a wall that is centred on the room's
    // edge. The fixtures below subtract a little more from it to sit on or before that face.
    const float inner = RoomWidth * 0.5F - WallThickness * 0.5F;
    int index = 0;
    for (const Vector3& side : closed) {
        const std::string name = std::to_string(++index);
        // A side facing along z has a wall that runs along x, so the long measure of a fixture
        // goes on x there and on z otherwise.
        const bool alongX = side.z != 0.0F;
        if (zone == 2) {
            // A pipe lies along the wall: the cylinder's axis turned from up to across the wall.
            const Vector3 turn = alongX ? Vector3(0.0F, 0.0F, 90.0F) : Vector3(90.0F, 0.0F, 0.0F);
            // Two pipes on each wall, which share the wall's number: on the first wall the one at
            // 4.9 is Pipe1A and the one at 5.4 is Pipe1B.
            for (const float height : {4.9F, 5.4F}) {
                const Vector3 at = side * (inner - 0.35F) + Vector3(0.0F, height, 0.0F);
                fixtures.push_back(Piece("Pipe" + name + (height < 5.0F ? "A" : "B"), at, {0.28F, 9.7F, 0.28F},
                                         "fixture_metal", false, turn));
            }
        } else if (zone == 3) {
            const Vector3 size = alongX ? Vector3(19.0F, 0.08F, 0.5F) : Vector3(0.5F, 0.08F, 19.0F);
            // The tray is 0.5 deep and centred 0.3 from the wall face, which leaves a gap of 0.05
            // behind it.
            fixtures.push_back(Piece("CableTray" + name, side * (inner - 0.3F) + Vector3(0.0F, 5.3F, 0.0F), size,
                                     "fixture_metal", false));
        } else {
            const Vector3 size = alongX ? Vector3(1.2F, 0.6F, 0.06F) : Vector3(0.06F, 0.6F, 1.2F);
            // The vent is 0.06 deep, so centred 0.02 from the face it sinks 0.01 into the wall and
            // stands out 0.05.
            fixtures.push_back(Piece("WallVent" + name, side * (inner - 0.02F) + Vector3(0.0F, 4.6F, 0.0F), size,
                                     "dark_metal", false));
        }
    }
    if (zone != 2) {
        // Its top meets WallHeight exactly. At x from 6.5 to 7.5 it keeps clear of the lamps,
        // whose housings reach 5.3 at most.
        fixtures.push_back(
            Piece("CeilingVent", {7.0F, WallHeight - 0.02F, 0.0F}, {1.0F, 0.04F, 1.0F}, "dark_metal", false));
    }
    if (zone == 2) {
        for (const Vector3& side : DoorwayDirections(spec.Shape)) {
            // The long side lies across the doorway, the short side in the walking direction.
            const Vector3 size =
                side.z != 0.0F ? Vector3(DoorwayWidth, 0.01F, 0.5F) : Vector3(0.5F, 0.01F, DoorwayWidth);
            // The count runs on from the walls, so in a room with three closed sides the first
            // stripes are DoorStripes4. The box is 0.01 thick and centred at 0.005, so it rests on
            // the floor.
            fixtures.push_back(Piece("DoorStripes" + std::to_string(++index),
                                     side * (inner - 0.4F) + Vector3(0.0F, 0.005F, 0.0F), size, "hazard_stripes",
                                     false));
        }
    }
    return fixtures;
}

// Hangs one sign beside each doorway, to the right of it as seen from inside the room.
std::vector<Json> Signs(const RoomShellSpec& spec)
{
    std::vector<Json> signs;
    // The extra 0.01 holds the quad just off the wall; in the same plane the two surfaces would
    // flicker.
    const float inner = RoomWidth * 0.5F - WallThickness * 0.5F - 0.01F;
    for (const Vector3& side : DoorwayDirections(spec.Shape)) {
        // Facing the wall from inside, the right-hand side is up cross the way one looks.
        const Vector3 right = glm::cross(Vector3(0.0F, 1.0F, 0.0F), side);
        // For the +z side, right is +x and the sign hangs at (3.3, 2.3, inner); for the +x side,
        // right is -z. With a height of 0.8 it covers 1.9 to 2.7 above the floor.
        const Vector3 at = side * inner + right * SignOffset + Vector3(0.0F, SignHeight, 0.0F);
        // The quad faces local -z: turned half round from the wall it hangs on, it faces into the room.
        signs.push_back(
            Object("Sign" + std::to_string(signs.size() + 1), "", at,
                   {Component("MeshFilter", {{"mesh", Json::FromString("Quad")}}),
                    Component("MeshRenderer", {{"shader", Json::FromString("Standard")},
                                               {"mainTexture", Json::FromString(SignTexture(spec.roomName))}})},
                   {}, {1.6F, 0.8F, 1.0F}, {0.0F, YawToward(side), 0.0F}));
    }
    return signs;
}

std::vector<Json> Desk(const std::string& name)
{
    return {Piece(name + "Top", {0.0F, 0.74F, 0.0F}, {1.8F, 0.06F, 0.9F}, "desk_wood"),
            Piece(name + "Body", {0.6F, 0.36F, 0.0F}, {0.55F, 0.72F, 0.85F}, "desk_wood"),
            Piece(name + "Screen", {-0.2F, 1.02F, 0.2F}, {0.6F, 0.4F, 0.05F}, "dark_metal"),
            Piece(name + "Glow", {-0.2F, 1.02F, 0.17F}, {0.54F, 0.34F, 0.01F}, "screen_glow", false),
            Piece(name + "Chair", {-0.2F, 0.45F, -0.8F}, {0.5F, 0.9F, 0.5F}, "fabric")};
}

// Three server racks side by side, their status lights toward the room.
std::vector<Json> Racks(const std::string& name)
{
    std::vector<Json> racks;
    for (int i = 0; i < 3; ++i) {
        const std::string rack = name + "Rack" + std::to_string(i + 1);
        // Gives -0.85, 0 and 0.85. Racks 0.8 wide then stand 0.05 apart, with the middle one on
        // the group's centre.
        const float x = static_cast<float>(i - 1) * 0.85F;
        racks.push_back(Piece(rack, {x, 1.1F, 0.0F}, {0.8F, 2.2F, 1.0F}, "dark_metal"));
        // The rack's front is at -0.5, so the strip at -0.51 sits just before it and is not
        // swallowed by the rack.
        racks.push_back(Piece(rack + "Lights", {x, 1.5F, -0.51F}, {0.6F, 0.05F, 0.01F}, "rack_lights", false));
    }
    return racks;
}

// Two uprights 2.4 high with four boards between them and a box on each board.
std::vector<Json> Shelf(const std::string& name)
{
    std::vector<Json> parts = {Piece(name + "Left", {-1.2F, 1.2F, 0.0F}, {0.06F, 2.4F, 0.6F}, "fixture_metal"),
                               Piece(name + "Right", {1.2F, 1.2F, 0.0F}, {0.06F, 2.4F, 0.6F}, "fixture_metal")};
    for (int board = 0; board < 4; ++board) {
        // Boards at 0.15, 0.85, 1.55 and 2.25, the last still below the top of the uprights.
        const float height = 0.15F + static_cast<float>(board) * 0.7F;
        parts.push_back(Piece(name + "Board" + std::to_string(board + 1), {0.0F, height, 0.0F}, {2.4F, 0.04F, 0.6F},
                              "fixture_metal"));
        // A box is 0.36 high and centred 0.2 above its board, so its underside is 0.02 up, exactly
        // on the top of the 0.04 thick board. Boxes alternate between left and right.
        parts.push_back(Piece(name + "Box" + std::to_string(board + 1),
                              {board % 2 == 0 ? -0.5F : 0.4F, height + 0.2F, 0.0F}, {0.7F, 0.36F, 0.45F}, "crate",
                              false));
    }
    return parts;
}

// A and B stand on the floor with a gap of 0.2 between them. C has its underside at 1.0, the top
// of A, so changing A's height means moving C as well.
std::vector<Json> Crates(const std::string& name)
{
    return {Piece(name + "A", {0.0F, 0.5F, 0.0F}, Vector3(1.0F), "crate"),
            Piece(name + "B", {1.1F, 0.4F, 0.2F}, Vector3(0.8F), "crate"),
            Piece(name + "C", {0.2F, 1.3F, 0.1F}, Vector3(0.6F), "crate")};
}

// A glass booth with a counter, for the guard of a checkpoint.
std::vector<Json> Booth(const std::string& name)
{
    // The parts are stacked without gaps: the base ends at 1.1, the glass runs from there to 2.7
    // and the roof lies on it. A new height for one shifts those above.
    return {Piece(name + "Base", {0.0F, 0.55F, 0.0F}, {2.6F, 1.1F, 2.6F}, "dark_metal"),
            Piece(name + "Glass", {0.0F, 1.9F, 0.0F}, {2.5F, 1.6F, 2.5F}, "glass"),
            Piece(name + "Roof", {0.0F, 2.75F, 0.0F}, {2.7F, 0.1F, 2.7F}, "dark_metal")};
}

// A cell behind glass at the wall the corner faces, with its heavy door.
std::vector<Json> Cell(const std::string& name)
{
    // The glass spans x from -2 to 2 and ends at 3.2, where the frame begins. The door starts at
    // the glass's edge and covers 2.0 to 2.6.
    return {Piece(name + "Glass", {0.0F, 1.6F, 0.9F}, {4.0F, 3.2F, 0.08F}, "glass"),
            Piece(name + "Frame", {0.0F, 3.25F, 0.9F}, {4.1F, 0.1F, 0.15F}, "dark_metal"),
            Piece(name + "Door", {2.3F, 1.3F, 0.9F}, {0.6F, 2.6F, 0.2F}, "dark_metal")};
}

std::vector<Json> Console(const std::string& name)
{
    // The desk itself has the plain name, the same as the group around it. The panel lies just
    // over its top at 1.1, and the stripes are on the floor before it, from -0.7 to -1.3 on the
    // room side.
    return {Piece(name, {0.0F, 0.55F, 0.0F}, {2.6F, 1.1F, 0.9F}, "dark_metal"),
            Piece(name + "Panel", {0.0F, 1.12F, -0.1F}, {2.2F, 0.02F, 0.5F}, "screen_glow", false),
            Piece(name + "Stripes", {0.0F, 0.005F, -1.0F}, {2.6F, 0.01F, 0.6F}, "hazard_stripes", false)};
}

std::vector<Json> Table(const std::string& name)
{
    // The single leg runs up into the underside of the top, which begins at 0.72. The benches lie
    // on both sides, so this piece looks the same from the wall and from the room.
    return {Piece(name + "Top", {0.0F, 0.75F, 0.0F}, {2.0F, 0.06F, 1.0F}, "desk_wood"),
            Piece(name + "Leg", {0.0F, 0.37F, 0.0F}, {0.2F, 0.72F, 0.2F}, "fixture_metal"),
            Piece(name + "BenchA", {0.0F, 0.45F, -0.8F}, {1.8F, 0.08F, 0.35F}, "fabric"),
            Piece(name + "BenchB", {0.0F, 0.45F, 0.8F}, {1.8F, 0.08F, 0.35F}, "fabric")};
}

std::vector<Json> Bed(const std::string& name)
{
    // The frame reaches 0.025 past the bed on each side and shows as a rim at the bottom. The
    // bed's own box does the blocking, so the frame needs no collider.
    return {Piece(name, {0.0F, 0.35F, 0.0F}, {1.0F, 0.7F, 2.1F}, "white_sheet"),
            Piece(name + "Frame", {0.0F, 0.1F, 0.0F}, {1.05F, 0.2F, 2.15F}, "fixture_metal", false)};
}

std::vector<Json> LiftDoors(const std::string& name)
{
    // The door panel is 0.02 thick and its back meets the front of the frame at -0.15, so it stays
    // visible on the room side.
    return {Piece(name + "Frame", {0.0F, 1.6F, 0.0F}, {2.4F, 3.2F, 0.3F}, "dark_metal"),
            Piece(name + "Doors", {0.0F, 1.4F, -0.16F}, {1.8F, 2.8F, 0.02F}, "fixture_metal", false)};
}

// One corner's furniture for a room kind, in the corner's own frame (local +z toward the nearer wall along z).
std::vector<Json> CornerProps(PropKind kind, const std::string& name)
{
    switch (kind) {
    case PropKind::Offices:
        return Desk(name);
    case PropKind::Servers:
        return Racks(name);
    case PropKind::Storage:
        return Shelf(name);
    case PropKind::Checkpoint:
        return Booth(name);
    case PropKind::Warhead:
        return Console(name);
    case PropKind::Containment:
        return Cell(name);
    case PropKind::Cafeteria:
        return Table(name);
    case PropKind::Medical:
        return Bed(name);
    case PropKind::Lifts:
        return LiftDoors(name);
    case PropKind::Crates:
        return Crates(name);
    }
    // Reached only by a value without a case above; its group would then be empty.
    return {};
}

// Which corners a room kind furnishes: offices, servers, storage, the cafeteria and the medical bay fill all four;
// the rest the corners by a closed wall. A corner's furniture stands with its back (local +z) to a closed wall
// beside it where there is one.
std::vector<Json> Props(const RoomShellSpec& spec)
{
    const PropKind kind = KindOf(spec.roomName);
    const bool everyCorner = kind == PropKind::Offices || kind == PropKind::Servers || kind == PropKind::Storage ||
                             kind == PropKind::Cafeteria || kind == PropKind::Medical;
    const std::vector<Vector3> open = DoorwayDirections(spec.Shape);
    // A side is closed if the shape has no doorway there, the same exact comparison as in
    // ClosedSides.
    const auto closed = [&](const Vector3& side) { return std::find(open.begin(), open.end(), side) == open.end(); };
    std::vector<Json> props;
    int count = 0;
    for (const Vector3& corner : Corners()) {
        // The two walls that meet at this corner, as unit directions: the corner at (-6.6, 0, 6.6)
        // gives +z and -x.
        const Vector3 alongZ{0.0F, 0.0F, corner.z > 0.0F ? 1.0F : -1.0F};
        const Vector3 alongX{corner.x > 0.0F ? 1.0F : -1.0F, 0.0F, 0.0F};
        const bool againstClosedWall = closed(alongZ) || closed(alongX);
        if (!everyCorner && !againstClosedWall) {
            continue;
        }
        // The z wall wins if it is closed, or if neither is; the x wall is taken only when it
        // alone is closed. In a room open at both z ends and closed at both x sides, the corner at
        // (-6.6, 0, -6.6) faces -x, a yaw of -90.
        const Vector3 wall = closed(alongZ) || !closed(alongX) ? alongZ : alongX;
        // A room with crates gets one stack, in the first corner that passed the test above, so
        // the order of Corners decides where it stands.
        if (kind == PropKind::Crates && count == 1) {
            break;
        }
        // Counts the furnished corners, not the visited ones, so the numbers have no gaps when a
        // corner is skipped.
        const std::string name = std::string(KindName(kind)) + std::to_string(++count);
        props.push_back(Group(name, corner, CornerProps(kind, name), YawToward(wall)));
    }
    return props;
}

} // namespace

// Builds a surface name from a zone prefix and a kind: zone 3 with "MeshCeiling" gives
// "ez_ceiling". Zones other than 2 and 3, 0 included, take the "lcz_" prefix, and pieces other
// than the floor and ceiling count as walls.
std::string ZoneSurface(int zone, std::string_view piece)
{
    const char* prefix = zone == 2 ? "hcz_" : (zone == 3 ? "ez_" : "lcz_");
    if (piece == "MeshFloor") {
        return std::string(prefix) + "floor";
    }
    return std::string(prefix) + (piece == "MeshCeiling" ? "ceiling" : "wall");
}

// Signs uses this for its texture, so each room name needs a picture called after it, such as
// "sign_room2offices".
std::string SignTexture(std::string_view roomName) { return "sign_" + std::string(roomName); }

// The lamps and the zone's fittings share one group, lamps first. Fixtures and Signs are there for
// every room, whatever they hold.
std::vector<Json> RoomDressing(const RoomShellSpec& spec)
{
    std::vector<Json> fixtures = Lamps(spec.Shape);
    for (Json& fixture : ZoneFixtures(spec)) {
        fixtures.push_back(std::move(fixture));
    }
    std::vector<Json> objects = {Group("Fixtures", Vector3(0.0F), std::move(fixtures)),
                                 Group("Signs", Vector3(0.0F), Signs(spec))};
    // Props can come back empty, for example for crates in a room without a closed wall. The group
    // is then left out instead of being added without children.
    if (std::vector<Json> props = Props(spec); !props.empty()) {
        objects.push_back(Group("Props", Vector3(0.0F), std::move(props)));
    }
    return objects;
}

} // namespace facility
