/*
 * Builds parts of room templates as JSON objects in code. The private helpers give every part the
 * same form: an object has a name, optional position, rotation, scale and children, and a list of
 * components, each with a type and its fields. Components refer to other objects by path, so the
 * names of objects and the paths to them must stay in step.
 */
#include "game/facility/LevelExtrasContent.hpp"

#include <string>
#include <utility>
#include <vector>

namespace facility::LevelExtrasContent {

namespace {

Json Numbers(std::initializer_list<double> values)
{
    std::vector<Json> items;
    for (const double value : values) {
        items.push_back(Json::FromFloat(value));
    }
    return Json::FromArray(items);
}

Json Names(std::initializer_list<const char*> names)
{
    std::vector<Json> items;
    for (const char* name : names) {
        items.push_back(Json::FromString(name));
    }
    return Json::FromArray(items);
}

Json Component(const char* type, std::vector<std::pair<std::string, Json>> fields)
{
    return Json::FromObject({{"type", Json::FromString(type)}, {"fields", Json::FromObject(fields)}});
}

} // namespace

Json ZoneBorderVolume(int zone)
{
    // Centred on its object, the box spans heights 0 to 6 and z from -7 to -5, and is 19 wide.
    return Json::FromObject(
        {{"name", Json::FromString("ZoneBorder")},
         {"position", Numbers({0.0, 3.0, -6.0})},
         {"components", Json::FromArray({Component("ZoneChanged", {{"zone", Json::FromInt(zone)}}),
                                         Component("BoxCollider", {{"isTrigger", Json::FromBool(true)},
                                                                   {"size", Numbers({19.0, 6.0, 2.0})}})})}});
}

Json ZoneAmbience(const std::string& room, int zone)
{
    // The path repeats the name of the object built below, and "Loop" and "Sting" repeat the names
    // of its children. For a room "a" the loop is found at "a/ZoneAmbience/Loop"; renaming one
    // side alone breaks the reference.
    const std::string path = room + "/ZoneAmbience/";
    const auto source = [](const char* name) {
        return Json::FromObject(
            {{"name", Json::FromString(name)},
             {"components", Json::FromArray({Component("AudioSource", {{"playOnAwake", Json::FromBool(false)}})})}});
    };
    return Json::FromObject(
        {{"name", Json::FromString("ZoneAmbience")},
         {"components", Json::FromArray({Component("ZoneAmbient", {{"audios", Json::FromString(path + "Loop")},
                                                                   {"audio2", Json::FromString(path + "Sting")}}),
                                         Component("ZoneRoom", {{"zone", Json::FromInt(zone)}})})},
         {"children", Json::FromArray({source("Loop"), source("Sting")})}});
}

// The maze spans 19 cells of 5.1 units; it lies under the room, centred on it.
Json TunnelGenerator()
{
    // The bindings must match the arrays in number, so adding a tile kind or an elevator stops the
    // build here until the lists below are extended too. Their order is the order of the kinds.
    const auto& [t0, t1, t2, t3, t4, t5, t6] = TunnelTiles;
    const auto& [e0, e1] = TunnelElevators;
    return Json::FromObject(
        {{"name", Json::FromString("Tunnels")},
         {"position", Numbers({-45.9, -8.0, -45.9})},
         {"components", Json::FromArray({Component("MTGenerator", {{"OBJTunnel", Names({t0, t1, t2, t3, t4, t5, t6})},
                                                                   {"elevators", Names({e0, e1})}})})}});
}

Json ForestEntranceDoor(const char* roomName)
{
    // The leaf is 2.8 high with its centre at 1.4, so its lower edge meets the floor.
    const Json leaf = Json::FromObject(
        {{"name", Json::FromString("Leaf")},
         {"position", Numbers({0.0, 1.4, 0.0})},
         {"scale", Numbers({1.8, 2.8, 0.12})},
         {"components", Json::FromArray({Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                                         Component("MeshRenderer", {{"color", Numbers({0.42, 0.27, 0.14, 1.0})}}),
                                         Json::FromObject({{"type", Json::FromString("BoxCollider")}})})}});
    // The button finds its door through this path, which uses the same constant as the door
    // object's name below.
    const std::string path = std::string(roomName) + "/" + ForestEntranceName;
    const Json button = Json::FromObject(
        {{"name", Json::FromString("Button")},
         {"position", Numbers({0.0, 1.6, 1.0})},
         {"components", Json::FromArray({Component("testhand", {{"door", Json::FromString(path)}})})}});
    // Turned a quarter round so that its front faces the room.
    return Json::FromObject(
        {{"name", Json::FromString(ForestEntranceName)},
         {"position", Numbers({9.5, 0.0, 0.0})},
         {"rotation", Numbers({0.0, -90.0, 0.0})},
         {"components", Json::FromArray({Component(
                            "DoorScript", {{"key", Json::FromInt(1)}, {"vyr860door", Json::FromBool(true)}})})},
         {"children", Json::FromArray({leaf, button})}});
}

} // namespace facility::LevelExtrasContent
