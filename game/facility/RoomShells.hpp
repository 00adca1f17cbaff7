#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"

namespace facility {

// Where a room shell's doorways and door points lie, at angle 0: on the cell edge, on the floor.
inline constexpr float DoorwayDistance = 10.25F;
// A room shell's size: its floor's side, its walls' height and thickness, and the width of a doorway.
inline constexpr float RoomWidth = 20.0F;
inline constexpr float WallHeight = 6.0F;
inline constexpr float WallThickness = 0.5F;
inline constexpr float DoorwayWidth = 4.0F;
// The name of the room placeholder template the generator places every room below.
inline constexpr const char* RoomPlaceholderTemplate = "RoomPlaceholder";

// The directions in which a room of the shape opens at angle 0: a dead end toward -z, a straight along z, a
// corner toward +x and -z, a three-way everywhere but +z, a four-way everywhere.
std::vector<Vector3> DoorwayDirections(int shape);

// A marker a room carries beyond the shell: an empty object with a name and a tag.
struct RoomMarker {
    std::string name;
    std::string tag;
    Vector3 position{0.0F};
};

// What one room template is made of, before its shell is built.
struct RoomShellSpec {
    std::string roomName;
    int Shape = 0;
    std::array<int, 4> zone{};
    int Commonness = 50;
    bool spawnOnce = false;
    // Both overlap opt-outs.
    bool exemptFromOverlap = false;
    // The entry volume's settings: the hub's room name, the player's zone (0 to 2, -1 special) and music.
    std::string volumeRoomName;
    int volumeZone = 0;
    std::string sound;
    std::vector<RoomMarker> markers;
    // Whole objects the room carries beyond the shell (the tunnel generator, a zone border).
    std::vector<Json> extras;
};

// Every room template the generator asks for: the forced names, the two checkpoints, the two four-way
// stand-ins, and a plain room for every zone and shape pair.
std::vector<RoomShellSpec> RoomShellSpecs();

// The template of a room: its root with Rooms and LevelObject, the "Mesh" object with floor, ceiling and walls
// built from boxes with an opening at each doorway, the entry volume, a door point and a walkable floor patch
// in each doorway, two patrol points and a relocation point.
Json RoomShellTemplate(const RoomShellSpec& spec);
// A template as its file holds it: indented, with lists of numbers on one line.
std::string TemplateText(const Json& content);
// The empty placeholder that carries a placed room's identity, networked so a second player learns it.
Json RoomPlaceholder();

} // namespace facility
