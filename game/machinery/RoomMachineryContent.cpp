/*
 * Builds JSON descriptions of doors, levers and an alarm as trees of named objects with
 * transforms, components and children. Small helpers make the pieces, and the public functions put
 * them together and return them for the caller to place. Objects refer to one another by path
 * strings such as "room/CodeDoor/Door", so a name in the tree and the path that mentions it must
 * change together. Positions and sizes below a scaled parent are in that parent's units, so the
 * small numbers inside a door grow by the door's scale.
 */
#include "game/machinery/RoomMachineryContent.hpp"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace facility::RoomMachineryContent {

namespace {

using Fields = std::vector<std::pair<std::string, Json>>;

Json Numbers(std::initializer_list<double> values)
{
    std::vector<Json> items;
    for (const double value : values) {
        items.push_back(Json::FromFloat(value));
    }
    return Json::FromArray(items);
}

Json Component(const char* type, Fields fields = {})
{
    // A component without fields gets no "fields" member at all, so a plain collider is just its
    // type.
    if (fields.empty()) {
        return Json::FromObject({{"type", Json::FromString(type)}});
    }
    return Json::FromObject({{"type", Json::FromString(type)}, {"fields", Json::FromObject(fields)}});
}

Json Switched(Json component, bool enabled)
{
    Fields members;
    // The members are copied into a new object with "enabled" added at the end, so the component
    // passed in should not already have that member.
    for (const auto& [name, value] : component.Members()) {
        members.emplace_back(name, value);
    }
    members.emplace_back("enabled", Json::FromBool(enabled));
    return Json::FromObject(members);
}

// An object; empty lists and transforms are left out.
Json Object(const char* name, Fields transform, std::vector<Json> components = {}, std::vector<Json> children = {})
{
    Fields members = {{"name", Json::FromString(name)}};
    // The transform entries go in beside "name", not into an object of their own.
    members.insert(members.end(), transform.begin(), transform.end());
    if (!components.empty()) {
        members.emplace_back("components", Json::FromArray(components));
    }
    if (!children.empty()) {
        members.emplace_back("children", Json::FromArray(children));
    }
    return Json::FromObject(members);
}

// The red face a sealed door's button shows in place of its own, switched off until then.
Json LockedFace()
{
    // Shares its centre with the button's own face but is slightly deeper, 0.021 against 0.02, so
    // its surface lies just in front and covers the face once switched on.
    return Object("Locked", {{"position", Numbers({0, 0, 0})}, {"scale", Numbers({0.06, 0.1, 0.021})}},
                  {Component("MeshFilter", {{"mesh", Json::FromString("Cube")}}),
                   Switched(Component("MeshRenderer", {{"color", Numbers({0.8, 0.15, 0.1, 1})}}), false)});
}

// A model of the content's "models" folder drawn in place of a cube; the collider, when asked for, is the unit box
// the model fills.
Json Model(const char* name, Fields transform, const char* model, bool collider = false)
{
    std::vector<Json> components = {Component("SkinnedMeshRenderer", {{"model", Json::FromString(model)}})};
    if (collider) {
        components.push_back(Component("BoxCollider"));
    }
    return Object(name, std::move(transform), components);
}

// The button faces of the door templates: the face model, turned to look away from the door, and the locked face
// a sealed door shows instead.
Json Button(const char* name, Json position, double yaw, Fields buttonFields, const char* faceModel)
{
    // Below a standard door scaled 30, 20, 30 this scale comes to about 10, 5, 15, which makes the
    // face of 0.06 by 0.1 by 0.02 about 0.6 wide, 0.5 high and 0.3 deep.
    return Object(name,
                  {{"position", std::move(position)},
                   {"rotation", Numbers({0.0, yaw, 0.0})},
                   {"scale", Numbers({0.3333, 0.25, 0.5})}},
                  {Component("testhand", std::move(buttonFields))},
                  {Model("Mesh1",
                         {{"position", Numbers({0, 0, 0})},
                          {"rotation", Numbers({0, 180, 0})},
                          {"scale", Numbers({0.06, 0.1, 0.02})}},
                         faceModel),
                   LockedFace()});
}

Json DoorSound()
{
    return Component("AudioSource", {{"playOnAwake", Json::FromBool(false)},
                                     {"spatial", Json::FromBool(true)},
                                     {"maxDistance", Json::FromFloat(30.0)}});
}

// Adds to the caller's own copy of the fields. A caller that passes no "door" entry gets buttons
// that name no door, which is how the gate's readers start out.
Fields ButtonFields(Fields fields, bool cardReader, bool exitButton)
{
    fields.emplace_back("key", Json::FromBool(cardReader));
    fields.emplace_back("exitButton", Json::FromBool(exitButton));
    fields.emplace_back("elevFloor", Json::FromInt(0));
    return fields;
}

// A wall lever at `position` turned `yaw` about y, its handle's `Lever` given `leverFields`. The arm points out of
// the wall; the handle's turn about x lifts it up (at -90) or lowers it (at +90). The handle model's arm stands up
// from its hinge, so it is laid along the handle's +z; the base model faces -z, so it is turned to face the room,
// its hinge landing on the handle's.
Json LeverObject(const char* name, Json position, double yaw, Fields leverFields)
{
    // Lever and collider share this object because LeverRay looks for the Lever on the collider it
    // struck. The box runs from -0.025 to 0.425 along z, following the arm, and turns with it. The
    // offset of 0.05 puts the hinge on the front of the base, whose box is 0.1 deep.
    const Json handle =
        Object("Handle", {{"position", Numbers({0.0, 0.0, 0.05})}},
               {Component("Lever", std::move(leverFields)),
                Component("BoxCollider", {{"center", Numbers({0.0, 0.0, 0.2})}, {"size", Numbers({0.2, 0.2, 0.45})}})},
               {Model("Arm", {{"rotation", Numbers({90.0, 0.0, 0.0})}}, "lever_handle.glb")});
    const Json base = Object("Base", {{"position", Numbers({0.0, 0.0, 0.0})}, {"scale", Numbers({0.3, 0.4, 0.1})}},
                             {Component("BoxCollider")});
    // The yaw sits on the outer object, leaving the handle's own rotation to Lever, which rewrites
    // its x angle.
    return Object(name, {{"position", std::move(position)}, {"rotation", Numbers({0.0, yaw, 0.0})}}, {},
                  {base, Model("Plate", {{"rotation", Numbers({0.0, 180.0, 0.0})}}, "lever_base.glb"), handle});
}

// The volume in front of a lever from which the player can pull it.
Json PullVolume(const char* name, Json position)
{
    // LeverRay receives the trigger calls, so it has to be on the object with the trigger box. The
    // box reaches 2 units from its centre in x and z; centred 1.6 out from the wall, it takes in
    // the lever itself.
    return Object(name, {{"position", std::move(position)}},
                  {Component("BoxCollider", {{"isTrigger", Json::FromBool(true)}, {"size", Numbers({4.0, 3.0, 4.0})}}),
                   Component("LeverRay")});
}

} // namespace

Json CodeDoor(const std::string& room, const char* keyCode)
{
    // The path has to match the names given below: room, then "CodeDoor", then "Door". Both
    // buttons share it, so either side works the same door.
    const Fields buttons = ButtonFields({{"door", Json::FromString(room + "/CodeDoor/Door")}}, false, false);
    // The offset of 0.0325 is half the panel's width of 0.065, so the two leaves meet at x = 0. At
    // the door's scale each is 1.95 wide and 6 high. Their centre is at 0.18 * 20 - 0.6 = 3, which
    // puts the bottom edge at 0.
    const auto leaf = [](const char* name, double x) {
        return Object(name, {{"position", Numbers({x, 0.18, 0})}}, {},
                      {Model("Panel", {{"position", Numbers({0, 0, 0})}, {"scale", Numbers({0.065, 0.3, 0.01})}},
                             "door_leaf.glb", true)});
    };
    const Json door = Object("Door", {{"position", Numbers({0, -0.6, 0})}, {"scale", Numbers({30, 20, 30})}},
                             {Component("Animator", {{"controller", Json::FromString("door1")}}), DoorSound(),
                              Component("DoorScript", {{"keyCode", Json::FromString(keyCode)}})},
                             {leaf("Leaf1", -0.0325), leaf("Leaf2", 0.0325),
                              Button("Button1", Numbers({0.1, 0.13, 0.0667}), 0.0, buttons, "button.glb"),
                              Button("Button2", Numbers({-0.1, 0.13, -0.0667}), 180.0, buttons, "button.glb")});
    // The quarter turn makes the door's z axis run along the room's x. The buttons, 0.0667 * 30 =
    // 2 units to either side of the door, therefore stand at about x = 9.5 and x = 5.5.
    return Object("CodeDoor", {{"position", Numbers({7.5, 0.0, 0.0})}, {"rotation", Numbers({0.0, 90.0, 0.0})}}, {},
                  {door});
}

Json GateContainmentDoor(const char* doorName)
{
    // No door is named here. For the Gate A door, Lever::CheckA fills it in at run time, finding
    // the object by doorName and the buttons among its children.
    const Fields buttons = ButtonFields({}, true, true);
    // Scaled by 30 and 75, the panel is 7.5 wide and 6 high with its centre at 3, so it stands on
    // the floor. The readers at x = 4.5 clear its edge at 3.75.
    const Json leaf = Object("Leaf", {{"position", Numbers({0, 0.04, 0})}}, {},
                             {Model("Panel", {{"position", Numbers({0, 0, 0})}, {"scale", Numbers({0.25, 0.08, 0.03})}},
                                    "door_leaf.glb", true)});
    const Json door = Object(
        doorName, {{"position", Numbers({0, 0, 0})}, {"scale", Numbers({30, 75, 30})}},
        {Component("Animator", {{"controller", Json::FromString("cont")}}), DoorSound(), Component("DoorScript")},
        {leaf, Button("Button1", Numbers({0.15, 0.02, 0.0667}), 0.0, buttons, "keycard_reader.glb"),
         Button("Button2", Numbers({-0.15, 0.02, -0.0667}), 180.0, buttons, "keycard_reader.glb")});
    return Object("GateContainment", {{"position", Numbers({0.0, 0.0, 6.0})}}, {}, {door});
}

std::vector<Json> ControlLever()
{
    // The starting angle equals minRotation, the position Lever takes as remote door control on;
    // moving one without the other would make the handle disagree with the hub.
    return {LeverObject("ControlLever", Numbers({-9.6, 1.5, 0.0}), 90.0,
                        {{"ccont", Json::FromBool(true)},
                         {"rotationX", Json::FromFloat(-90.0)},
                         {"maxRotation", Json::FromFloat(90.0)},
                         {"minRotation", Json::FromFloat(-90.0)}}),
            PullVolume("LeverRay", Numbers({-8.0, 1.5, 0.0}))};
}

Json RoomDoor(const std::string& parentPath, const std::string& name, const Vector3& position, double yaw, bool buttons)
{
    // Built from the same name as the outer object below: "room2sl" with a door called "East"
    // gives "room2sl/East/Door".
    const Fields buttonFields =
        ButtonFields({{"door", Json::FromString(parentPath + "/" + name + "/Door")}}, false, false);
    const auto leaf = [](const char* leafName, double x) {
        return Object(leafName, {{"position", Numbers({x, 0.18, 0})}}, {},
                      {Model("Panel", {{"position", Numbers({0, 0, 0})}, {"scale", Numbers({0.065, 0.3, 0.01})}},
                             "door_leaf.glb", true)});
    };
    std::vector<Json> parts = {leaf("Leaf1", -0.0325), leaf("Leaf2", 0.0325)};
    // The leaves are there either way; leaving the buttons out removes the player's own means of
    // working the door, not the door's script.
    if (buttons) {
        parts.push_back(Button("Button1", Numbers({0.1, 0.13, 0.0667}), 0.0, buttonFields, "button.glb"));
        parts.push_back(Button("Button2", Numbers({-0.1, 0.13, -0.0667}), 180.0, buttonFields, "button.glb"));
    }
    const Json door = Object(
        "Door", {{"position", Numbers({0, -0.6, 0})}, {"scale", Numbers({30, 20, 30})}},
        {Component("Animator", {{"controller", Json::FromString("door1")}}), DoorSound(), Component("DoorScript")},
        parts);
    // Position and yaw go on this unscaled outer object, so they stay in the parent's units while
    // the scale acts inside "Door".
    return Object(name.c_str(),
                  {{"position", Numbers({position.x, position.y, position.z})}, {"rotation", Numbers({0.0, yaw, 0.0})}},
                  {}, {door});
}

std::vector<Json> WallLever(const std::string& name, const Vector3& position, double yaw, Fields leverFields)
{
    // The volume stands 1.6 units out from the wall, into the room.
    const double radians = yaw * 3.14159265358979 / 180.0;
    // The unit direction the lever faces: yaw 0 gives +z and yaw 90 gives +x. A lever at x = -9.6
    // with yaw 90 gets its volume at x = -8, the same spacing ControlLever writes out by hand.
    const Vector3 out(static_cast<float>(std::sin(radians)), 0.0F, static_cast<float>(std::cos(radians)));
    const Vector3 front = position + out * 1.6F;
    // Returns two separate objects, lever first; the volume is not a child of the lever and takes
    // the lever's name with "Ray" added.
    return {LeverObject(name.c_str(), Numbers({position.x, position.y, position.z}), yaw, std::move(leverFields)),
            PullVolume((name + "Ray").c_str(), Numbers({front.x, front.y, front.z}))};
}

Json BreachAlarm(const std::string& room)
{
    // Ends in a slash so that "Voice" and "Loop" can be appended; those must remain the names of
    // the two children below.
    const std::string path = room + "/BreachAlarm/";
    const Json voice = Object("Voice", {}, {Component("AudioSource", {{"playOnAwake", Json::FromBool(false)}})});
    // Neither source plays on its own. The loop is placed in space, 2 units above the alarm object
    // and so 3.5 up, and fades with distance, while the voice is not marked spatial.
    const Json loop = Object("Loop", {{"position", Numbers({0.0, 2.0, 0.0})}},
                             {Component("AudioSource", {{"playOnAwake", Json::FromBool(false)},
                                                        {"loop", Json::FromBool(true)},
                                                        {"spatial", Json::FromBool(true)},
                                                        {"volume", Json::FromFloat(0.8)},
                                                        {"maxDistance", Json::FromFloat(40.0)}})});
    // The trigger is 2 units deep around z = -8, so it is crossed between z = -9 and z = -7.
    return Object("BreachAlarm", {{"position", Numbers({0.0, 1.5, -8.0})}},
                  {Component("BoxCollider", {{"isTrigger", Json::FromBool(true)}, {"size", Numbers({6.0, 3.0, 2.0})}}),
                   Component("StartBreachAlarm2", {{"source", Json::FromString(path + "Voice")},
                                                   {"alarmSource", Json::FromString(path + "Loop")}})},
                  {voice, loop});
}

} // namespace facility::RoomMachineryContent
