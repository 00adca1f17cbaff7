#include "game/machinery/ElevatorContent.hpp"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/facility/RoomShells.hpp"
#include "game/facility/TemplateJson.hpp"

namespace facility::ElevatorContent {

namespace {

using TemplateJson::Component;
using TemplateJson::Number;
using TemplateJson::Object;
using TemplateJson::Vector;
using Fields = std::vector<std::pair<std::string, Json>>;

// The door templates' two leaves fill 3.9 by 6 units at scale 1.
constexpr float LeafWidth = 3.9F;
constexpr float LeafHeight = 6.0F;
constexpr float CabinWall = 0.2F;
constexpr float HalfDoorway = LeafWidth * 0.5F;
// The tunnel lifts' cabins, as small as the lifts of the maze below.
constexpr float TunnelCabin = 2.4F;
constexpr float TunnelDoorWidth = 2.2F;
constexpr float TunnelCabinHeight = 3.0F;

Json CabinBlock(const std::string& name, const Vector3& at, const Vector3& size, bool solid = true)
{
    return TemplateJson::Block(name, at, size, TemplateJson::Colour(0.5F, 0.52F, 0.55F), solid);
}

Json Face(const char* name, const Vector3& at, double yaw, const std::string& doorPath, int floor)
{
    const Json mesh = Object("Mesh1", "", Vector3(0.0F),
                             {Component("SkinnedMeshRenderer", {{"model", Json::FromString("button.glb")}})}, {},
                             {0.06F, 0.1F, 0.02F}, {0.0F, 180.0F, 0.0F});
    const Json locked =
        Object("Locked", "", Vector3(0.0F),
               {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                Json::FromObject({{"type", Json::FromString("MeshRenderer")},
                                  {"enabled", Json::FromBool(false)},
                                  {"fields", Json::FromObject({{"color", TemplateJson::Colour(0.8F, 0.15F, 0.1F)}})}})},
               {}, {0.06F, 0.1F, 0.021F});
    return Object(name, "", at,
                  {Component("testhand", {{"door", Json::FromString(doorPath)},
                                          {"key", Json::FromBool(false)},
                                          {"exitButton", Json::FromBool(false)},
                                          {"elevFloor", Json::FromInt(floor)}})},
                  {mesh, locked}, {0.3333F, 0.25F, 0.5F}, {0.0F, static_cast<float>(yaw), 0.0F});
}

// The floor plate and the walls of a cabin whose doorway, `doorway` wide, faces -x from `front`; `depth` along +x
// and `width` along z. The posts beside the doorway close what the leaves leave open.
std::vector<Json> CabinShell(const std::string& prefix, const Vector3& front, float depth, float width, float height,
                             float doorway)
{
    const float halfWidth = width * 0.5F;
    const float halfDoorway = doorway * 0.5F;
    const float post = halfWidth - halfDoorway;
    const Vector3 middle = front + Vector3(depth * 0.5F, 0.0F, 0.0F);
    const float up = height * 0.5F;
    return {
        CabinBlock(prefix + "Plate", middle + Vector3(0.0F, 0.01F, 0.0F), {depth, 0.02F, width}, false),
        CabinBlock(prefix + "WallNorth", middle + Vector3(0.0F, up, halfWidth), {depth, height, CabinWall}),
        CabinBlock(prefix + "WallSouth", middle + Vector3(0.0F, up, -halfWidth), {depth, height, CabinWall}),
        CabinBlock(prefix + "PostNorth", front + Vector3(0.0F, up, halfDoorway + post * 0.5F),
                   {CabinWall, height, post}),
        CabinBlock(prefix + "PostSouth", front + Vector3(0.0F, up, -halfDoorway - post * 0.5F),
                   {CabinWall, height, post}),
    };
}

Json TripVolume(const Vector3& centre, const Vector3& size)
{
    return Component("BoxCollider",
                     {{"isTrigger", Json::FromBool(true)}, {"center", Vector(centre)}, {"size", Vector(size)}});
}

// A cabin door of the elevator at `elevatorPath` (a template path), its object named `name` below the object at
// `parentPath`, at `position` turned `yaw` degrees about y so that its front (+z) faces out of the cabin; `size` is
// the doorway's width and height and the cabin's depth. Its outer button calls the cabin to `floor`; the inner one
// stands far enough in that only a rider inside reaches it. Without `elevatorPath` the elevator that finds the door
// sets it.
Json CabinDoor(const std::string& parentPath, const std::string& name, const Vector3& position, double yaw,
               const std::string& elevatorPath, int floor, const Vector3& size)
{
    constexpr float DoorScale = 30.0F;
    constexpr float InnerButtonIn = 0.8F;
    const std::string doorPath = parentPath + "/" + name + "/Door";
    const auto leaf = [](const char* leafName, float x) {
        return Object(leafName, "", {x, 0.18F, 0.0F}, {},
                      {Object("Panel", "", Vector3(0.0F),
                              {Component("SkinnedMeshRenderer", {{"model", Json::FromString("door_leaf.glb")}}),
                               Component("BoxCollider", {})},
                              {}, {0.065F, 0.3F, 0.01F})});
    };
    Fields doorFields;
    if (!elevatorPath.empty()) {
        doorFields.emplace_back("elev", Json::FromString(elevatorPath));
    }
    const Json door = Object("Door", "", {0.0F, -0.6F, 0.0F},
                             {Component("Animator", {{"controller", Json::FromString("door1")}}),
                              Component("AudioSource", {{"playOnAwake", Json::FromBool(false)},
                                                        {"spatial", Json::FromBool(true)},
                                                        {"maxDistance", Number(30.0F)}}),
                              Component("DoorScript", std::move(doorFields))},
                             {leaf("Leaf1", -0.0325F), leaf("Leaf2", 0.0325F),
                              // Outside, beside the doorway as on every door; inside, on the cabin's side wall.
                              Face("Button1", {0.1F, 0.13F, 0.0667F}, 0.0, doorPath, floor),
                              Face("Button2", {0.07F, 0.13F, -InnerButtonIn * size.z / DoorScale}, 180.0, doorPath, 0)},
                             {DoorScale, 20.0F, DoorScale});
    return Object(name, "", position, {}, {door}, {size.x / LeafWidth, size.y / LeafHeight, 1.0F},
                  {0.0F, static_cast<float>(yaw), 0.0F});
}

} // namespace

Json GateB(const std::string& room, float surfaceHeight)
{
    const std::string elevator = room + "/Elevator";
    // Both cabins have the same footprint around their anchors, so a rider lands where he stood. Below: against
    // the east wall, the doorway facing the room. Above: inside the head house of the surface, the doorway facing
    // the yard, around the arrival volume.
    const float depth = 4.5F;
    const float width = 5.0F;
    const Vector3 lowerFront{(RoomWidth - WallThickness) * 0.5F - depth, 0.0F, 0.0F};
    const Vector3 point1 = lowerFront + Vector3(depth * 0.5F, 0.0F, 0.0F);
    const Vector3 point2{0.0F, surfaceHeight, -1.5F};
    const Vector3 upperFront = point2 + Vector3(0.0F, 0.0F, width * 0.5F);
    const float houseHalf = 4.0F;
    const float upperHeight = 4.0F;
    const float pieceWidth = houseHalf - HalfDoorway;
    std::vector<Json> children = CabinShell("Lower", lowerFront, depth, width, LeafHeight, LeafWidth);
    children.push_back(Object("Point1", "", point1));
    children.push_back(Object("Point2", "", point2));
    children.push_back(CabinDoor(elevator, "Door1", lowerFront, -90.0, elevator, 1, {LeafWidth, LeafHeight, depth}));
    children.push_back(CabinDoor(elevator, "Door2", upperFront, 0.0, elevator, 2, {LeafWidth, upperHeight, width}));
    for (const float side : {-1.0F, 1.0F}) {
        const bool west = side < 0.0F;
        children.push_back(
            CabinBlock(west ? "UpperFrontWest" : "UpperFrontEast",
                       upperFront + Vector3(side * (HalfDoorway + pieceWidth * 0.5F), upperHeight * 0.5F, 0.0F),
                       {pieceWidth, upperHeight, CabinWall}));
        children.push_back(CabinBlock(west ? "UpperWallWest" : "UpperWallEast",
                                      point2 + Vector3(side * depth * 0.5F, upperHeight * 0.5F, 0.0F),
                                      {CabinWall, upperHeight, width}));
    }
    const Fields fields = {{"door1", Json::FromString(elevator + "/Door1/Door")},
                           {"door2", Json::FromString(elevator + "/Door2/Door")},
                           {"point1", Json::FromString(elevator + "/Point1")},
                           {"point2", Json::FromString(elevator + "/Point2")}};
    const Vector3 volumeSize{depth, 3.0F, width};
    const Vector3 up{0.0F, 1.5F, 0.0F};
    return Object(
        "Elevator", "", Vector3(0.0F),
        {Component("Elevator", fields), TripVolume(point1 + up, volumeSize), TripVolume(point2 + up, volumeSize)},
        std::move(children));
}

std::vector<Json> Tunnel(const std::string& room)
{
    std::vector<Json> elevators;
    const float cabinZ[] = {-4.0F, 4.0F};
    for (std::size_t lift = 0; lift < std::size(cabinZ); ++lift) {
        const std::string number = std::to_string(lift + 1);
        const std::string name = "TunnelElevator" + number;
        const std::string path = room + "/" + name;
        // Against the east wall, the doorway facing the room.
        const Vector3 front{(RoomWidth - WallThickness) * 0.5F - TunnelCabin, 0.0F, cabinZ[lift]};
        const Vector3 anchor = front + Vector3(TunnelCabin * 0.5F, 0.0F, 0.0F);
        std::vector<Json> children =
            CabinShell("Cabin", front, TunnelCabin, TunnelCabin, TunnelCabinHeight, TunnelDoorWidth);
        children.push_back(CabinBlock("CabinRoof", anchor + Vector3(0.0F, TunnelCabinHeight + 0.1F, 0.0F),
                                      {TunnelCabin, 0.2F, TunnelCabin}));
        children.push_back(Object("Point1", "", anchor));
        children.push_back(
            CabinDoor(path, "Door1", front, -90.0, path, 1, {TunnelDoorWidth, TunnelCabinHeight, TunnelCabin}));
        const Vector3 volumeSize{TunnelCabin, TunnelCabinHeight, TunnelCabin};
        const Vector3 up{0.0F, TunnelCabinHeight * 0.5F, 0.0F};
        // The first volume is the one at the lower floor (`mtCollider`); it waits on the cabin until the lookup
        // centres it on the lower anchor.
        elevators.push_back(Object(name, "", Vector3(0.0F),
                                   {TripVolume(anchor + up, volumeSize),
                                    Component("Elevator", {{"mt", Json::FromBool(true)},
                                                           {"p1", Json::FromString(number)},
                                                           {"door1", Json::FromString(path + "/Door1/Door")},
                                                           {"point1", Json::FromString(path + "/Point1")},
                                                           {"mtCollider", Json::FromString(path)}}),
                                    TripVolume(anchor + up, volumeSize)},
                                   std::move(children)));
    }
    return elevators;
}

} // namespace facility::ElevatorContent
