/*
 * Assembles an outdoor area as nested template objects below a single raised root. Small helpers
 * write the components, a function for each group returns its objects, and Objects joins the
 * groups into the root's child list. Objects refer to one another through path strings built from
 * the room name, so renaming or re-parenting one means changing each path that leads to it.
 * Positions are relative to the parent object.
 */
#include "game/events/GateBAreaContent.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "game/facility/TemplateJson.hpp"
#include "game/machinery/RoomMachineryContent.hpp"

namespace facility::GateBAreaContent {

namespace {

using TemplateJson::Block;
using TemplateJson::Colour;
using TemplateJson::Component;
using TemplateJson::Hidden;
using TemplateJson::Number;
using TemplateJson::Object;
using TemplateJson::Vector;
using Fields = std::vector<std::pair<std::string, Json>>;

constexpr float WallHeight = 4.0F;
constexpr float WallThickness = 0.3F;
// The fence halves and the outer gate stand at this depth. The guard volume ends short of it at z
// 38, while the squad starts at 62 and its points lie at 43 and 44. Those are separate literals,
// so moving the fence means moving them as well.
constexpr float FenceZ = 40.0F;

Json Volume(const Vector3& size, const Vector3& centre = Vector3(0.0F))
{
    Fields fields = {{"isTrigger", Json::FromBool(true)}, {"size", Vector(size)}};
    // A zero centre is left out of the template, which leaves the collider's own default in force.
    if (centre != Vector3(0.0F)) {
        fields.emplace_back("center", Vector(centre));
    }
    return Component("BoxCollider", std::move(fields));
}

Json Source(bool loop, bool spatial, float volume = 1.0F)
{
    // No source plays on awake, so each stays silent until something starts it.
    Fields fields = {
        {"playOnAwake", Json::FromBool(false)}, {"loop", Json::FromBool(loop)}, {"spatial", Json::FromBool(spatial)}};
    // The range is written only for spatial sources, because a flat source does not fade with
    // distance.
    if (spatial) {
        fields.emplace_back("maxDistance", Number(120.0F));
    }
    if (volume != 1.0F) {
        fields.emplace_back("volume", Number(volume));
    }
    return Component("AudioSource", std::move(fields));
}

// Returns a copy of the component that starts switched off; the argument is unchanged.
Json Disabled(const Json& component)
{
    std::vector<std::pair<std::string, Json>> members = component.Members();
    // Inserting at the second place keeps the component's first member in front, and it needs a
    // component with at least one member.
    members.insert(members.begin() + 1, {"enabled", Json::FromBool(false)});
    return Json::FromObject(members);
}

// Turns names below the area into full paths: for room "exit1", "Sounds/Alarm" becomes
// "exit1/GateB/Sounds/Alarm". It only joins strings and does not check that the object exists, so
// a misspelt name shows up only when the path is used.
class AreaPaths {
public:
    explicit AreaPaths(const std::string& room) : root(room + "/" + GateBAreaContent::Area) {}

    [[nodiscard]] Json Path(std::string_view below) const { return Json::FromString(root + "/" + std::string(below)); }
    [[nodiscard]] Json Paths(std::initializer_list<std::string_view> below) const
    {
        std::vector<Json> paths;
        for (const std::string_view name : below) {
            paths.push_back(Path(name));
        }
        return Json::FromArray(paths);
    }
    [[nodiscard]] const std::string& rootPath() const { return root; }

private:
    std::string root;
};

// The concrete yard and the elevator's head house, open to the north where the door stands.
std::vector<Json> Yard()
{
    const Json concrete = Colour(0.46F, 0.47F, 0.45F);
    const Json walls = Colour(0.36F, 0.37F, 0.38F);
    const float half = 4.0F;
    const float up = WallHeight * 0.5F;
    // Blocks are placed by their centres, so walls at half their height stand on y 0, and the
    // roof's underside meets their tops at 4.0. The two north pieces cover x -4 to -1.5 and 1.5 to
    // 4, leaving a doorway 3 wide. The ground's top is at 0, the apron's at 0.01 and the elevator
    // floor's at 0.02; these small steps keep overlapping surfaces from sharing a plane.
    return {
        Block("Ground", {0.0F, -0.1F, 20.0F}, {120.0F, 0.2F, 120.0F}, Colour(0.33F, 0.36F, 0.3F)),
        Block("Apron", {0.0F, 0.005F, 16.0F}, {14.0F, 0.01F, 48.0F}, concrete, false),
        Block("HouseSouth", {0.0F, up, -half}, {2.0F * half, WallHeight, WallThickness}, walls),
        Block("HouseWest", {-half, up, 0.0F}, {WallThickness, WallHeight, 2.0F * half}, walls),
        Block("HouseEast", {half, up, 0.0F}, {WallThickness, WallHeight, 2.0F * half}, walls),
        Block("HouseNorthA", {-2.75F, up, half}, {2.5F, WallHeight, WallThickness}, walls),
        Block("HouseNorthB", {2.75F, up, half}, {2.5F, WallHeight, WallThickness}, walls),
        Block("HouseRoof", {0.0F, WallHeight + 0.1F, 0.0F}, {2.0F * half + 0.3F, 0.2F, 2.0F * half + 0.3F}, walls),
        Object("Sun", "", {0.0F, 30.0F, 0.0F},
               {Component("Light", {{"type", Json::FromString("Directional")},
                                    {"color", Colour(1.0F, 0.97F, 0.9F)},
                                    {"intensity", Number(1.1F)}})},
               {}, Vector3(1.0F), {50.0F, 25.0F, 0.0F}),
        Block("ElevatorFloor", {0.0F, 0.01F, -1.5F}, {3.0F, 0.02F, 3.0F}, Colour(0.2F, 0.2F, 0.22F), false),
    };
}

// The fence across the yard with the outer gate in it.
std::vector<Json> Fence(const AreaPaths& area)
{
    const Json steel = Colour(0.3F, 0.32F, 0.3F);
    // Each half is 59 wide, so they cover x -61 to -2 and 2 to 61 and leave a gap 4 wide for the
    // gate. The outer ends reach 1 past the ground's edge at 60.
    return {
        Block("FenceWest", {-31.5F, 2.0F, FenceZ}, {59.0F, 4.0F, 0.3F}, steel),
        Block("FenceEast", {31.5F, 2.0F, FenceZ}, {59.0F, 4.0F, 0.3F}, steel),
        RoomMachineryContent::RoomDoor(area.rootPath(), "OuterGate", {0.0F, 0.0F, FenceZ}, 180.0, false),
    };
}

// A figure of one of the humanoid models, turned toward the yard.
Json Figure(const std::string& name, const char* model, const Vector3& at, float yaw, std::vector<Json> components,
            std::vector<Json> children = {})
{
    // The model and its idle clip sit on a "Body" child placed first, while the figure's own
    // components stay on its root. Children passed in, such as the rifle, become siblings of the
    // body and so follow the figure's root, not the model's animated bones.
    children.insert(
        children.begin(),
        Object("Body", "", Vector3(0.0F),
               {Component("SkinnedMeshRenderer", {{"model", Json::FromString(model)}}),
                Component("Animation", {{"model", Json::FromString(model)}, {"clip", Json::FromString("idle")}})}));
    return Object(name, "", at, std::move(components), std::move(children), Vector3(1.0F), Vector3(0.0F, yaw, 0.0F));
}

Json SquadFigure(const std::string& name, const Vector3& at)
{
    // The controller is 1.9 high with its centre at 0.95, which puts its lower end at the figure's
    // origin, level with the ground.
    return Figure(
        name, "humanoid_soldier.glb", at, 180.0F,
        {Component("CharacterController",
                   {{"radius", Number(0.4F)}, {"height", Number(1.9F)}, {"center", Vector({0.0F, 0.95F, 0.0F})}})});
}

// The guard on his tower by the fence, raising his rifle as the player comes near.
std::vector<Json> GuardPost()
{
    const Json rifle = Block("Rifle", {0.25F, 1.35F, 0.3F}, {0.08F, 0.1F, 0.9F}, Colour(0.1F, 0.1F, 0.1F), false);
    // The tower is 3 high and centred at 1.5, so its top is at 3.0, the height at which the guard
    // is placed. The guard and the speaker are separate objects because each has its own source
    // and the guard volume refers to each by path.
    return {
        Block("GuardTower", {-14.0F, 1.5F, 32.0F}, {3.0F, 3.0F, 3.0F}, Colour(0.4F, 0.4F, 0.38F)),
        Figure("Guard", "humanoid_guard.glb", {-14.0F, 3.0F, 32.0F}, 160.0F,
               {Component("Animator", {{"controller", Json::FromString("gateBGuard")}}), Source(false, true)}, {rifle}),
        Object("SirenSpeaker", "", {-14.0F, 4.5F, 32.0F}, {Source(true, true)}),
    };
}

// A helicopter of boxes: hull, tail boom, skids and a spinning rotor, with its propeller's sound.
Json Helicopter(const std::string& name, const Vector3& at, std::vector<Json> components, bool hidden,
                std::vector<Json> extraChildren = {})
{
    const Json olive = Colour(0.2F, 0.24F, 0.17F);
    const Json dark = Colour(0.08F, 0.08F, 0.08F);
    // Both blades hang below one "Rotor" object, crossed at right angles, so a single RotateObject
    // turns them together.
    std::vector<Json> children = {
        Block("Hull", {0.0F, 0.0F, 0.0F}, {2.0F, 1.8F, 5.0F}, olive, false),
        Block("Cockpit", {0.0F, -0.1F, 2.8F}, {1.6F, 1.2F, 1.0F}, Colour(0.1F, 0.14F, 0.18F), false),
        Block("Tail", {0.0F, 0.3F, -4.5F}, {0.4F, 0.5F, 4.5F}, olive, false),
        Block("Fin", {0.0F, 0.9F, -6.6F}, {0.15F, 1.4F, 0.8F}, olive, false),
        Block("SkidLeft", {-0.9F, -1.2F, 0.0F}, {0.12F, 0.12F, 4.0F}, dark, false),
        Block("SkidRight", {0.9F, -1.2F, 0.0F}, {0.12F, 0.12F, 4.0F}, dark, false),
        Object("Rotor", "", {0.0F, 1.1F, 0.0F}, {Component("RotateObject", {{"y", Number(720.0F)}})},
               {Block("BladeA", Vector3(0.0F), {11.0F, 0.05F, 0.35F}, dark, false),
                Block("BladeB", Vector3(0.0F), {0.35F, 0.05F, 11.0F}, dark, false)}),
    };
    children.insert(children.end(), extraChildren.begin(), extraChildren.end());
    // The looping source goes on the helicopter's root, ahead of the caller's components.
    // ApacheFields therefore gives the root's own path as `Propeller`.
    components.insert(components.begin(), Source(true, true));
    const Json helicopter = Object(name, "", at, std::move(components), std::move(children));
    return hidden ? Hidden(helicopter) : helicopter;
}

// Adds the fields shared by the three helicopters to those of one of them. The name is a path
// below the area, so the circling one must include its parent, as in "HeliPivot/Apache1", while
// the other two lie directly below the area.
Fields ApacheFields(const AreaPaths& area, const std::string& name, Fields more)
{
    Fields fields = {{"Propeller", area.Path(name)}, {"LookPoint", area.Path("LookPoint")}};
    fields.insert(fields.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return fields;
}

// The helicopter circling the yard on its pivot until the finale starts, the one that crashes and the one that turns
// back with it, with the points they fly to.
std::vector<Json> Helicopters(const AreaPaths& area)
{
    // Sitting 22 to the side of its turning pivot, the helicopter sweeps a circle of radius 22
    // around x 0, z 30, at height 22. Its Apache component starts disabled, so the pivot alone
    // carries it until that component is enabled.
    const Json circling = Helicopter(
        "Apache1", {22.0F, 0.0F, 0.0F},
        {Disabled(Component("Apache", ApacheFields(area, "HeliPivot/Apache1",
                                                   {{"Way", area.Path("HopPoint1")},
                                                    {"points", area.Paths({"HopPoint1", "HopPoint2", "HopPoint3"})},
                                                    {"returnPoint", area.Path("ReturnPoint1")}})))},
        false);
    // The smoke plays on awake but its object is hidden, so showing the object is enough to start
    // it. At 12 particles a second living 4 seconds, about 48 exist at once, which stays under the
    // cap of 60.
    const Json smoke = Hidden(Object("Smoke", "", {0.0F, 1.0F, 0.0F},
                                     {Component("ParticleSystem", {{"playOnAwake", Json::FromBool(true)},
                                                                   {"startColor", Colour(0.12F, 0.12F, 0.12F)},
                                                                   {"startSize", Number(2.5F)},
                                                                   {"startLifetime", Number(4.0F)},
                                                                   {"startSpeed", Number(2.0F)},
                                                                   {"emissionRate", Number(12.0F)},
                                                                   {"maxParticles", Json::FromInt(60)}})}));
    // The second and third helicopters start hidden on opposite sides, at x -45 and 45, each with
    // its own way point. The second also has a disabled RotateObject on its root, and `rotate`
    // names that same object. ReturnPoint1 serves both the first and the second, so moving it
    // changes both flights.
    return {
        Object("HeliPivot", "", {0.0F, 22.0F, 30.0F}, {Component("RotateObject", {{"y", Number(12.0F)}})}, {circling}),
        Helicopter("Apache2", {-45.0F, 26.0F, 80.0F},
                   {Component("Apache", ApacheFields(area, "Apache2",
                                                     {{"Way", area.Path("Apache2Way")},
                                                      {"PointCrash", area.Path("CrashPoint")},
                                                      {"rotate", area.Path("Apache2")},
                                                      {"smoke", area.Path("Apache2/Smoke")},
                                                      {"returnPoint", area.Path("ReturnPoint1")}})),
                    Disabled(Component("RotateObject", {{"y", Number(300.0F)}}))},
                   true, {smoke}),
        Helicopter("Apache3", {45.0F, 26.0F, 80.0F},
                   {Component("Apache", ApacheFields(area, "Apache3",
                                                     {{"Way", area.Path("Apache3Way")},
                                                      {"returnPoint", area.Path("ReturnPoint3")}}))},
                   true),
        Object("LookPoint", "", {0.0F, 0.0F, 10.0F}),
        Object("HopPoint1", "", {-16.0F, 20.0F, 34.0F}),
        Object("HopPoint2", "", {10.0F, 24.0F, 44.0F}),
        Object("HopPoint3", "", {22.0F, 18.0F, 30.0F}),
        Object("Apache2Way", "", {-18.0F, 18.0F, 46.0F}),
        Object("Apache3Way", "", {18.0F, 20.0F, 50.0F}),
        Object("CrashPoint", "", {-26.0F, 1.0F, 58.0F}),
        Object("ReturnPoint1", "", {-90.0F, 45.0F, 160.0F}),
        Object("ReturnPoint3", "", {90.0F, 45.0F, 160.0F}),
    };
}

// The finale's own sources, heard everywhere in the yard.
std::vector<Json> Sounds()
{
    std::vector<Json> sounds;
    // The flag beside each name is whether the source loops. The names are also the last part of
    // the "Sounds/" paths in Finale, so the two lists must agree.
    const std::pair<const char*, bool> sources[] = {{"Alarm", true},     {"Music2", true},   {"AW", false},
                                                    {"AWFailed", false}, {"Explode", false}, {"Siren", true},
                                                    {"Shoot", false}};
    for (const auto& [name, loop] : sources) {
        // Music2 starts at volume 0, so playing it is inaudible until its volume is raised. The
        // string_view makes this a comparison of the text, where two plain char pointers would
        // compare addresses.
        sounds.push_back(
            Object(name, "", Vector3(0.0F), {Source(loop, false, name == std::string_view("Music2") ? 0.0F : 1.0F)}));
    }
    return {Object("Sounds", "", {0.0F, 2.0F, 10.0F}, {}, sounds)};
}

// The white flash over the whole screen before the ending screen.
Json Overlay()
{
    // Anchors from 0,0 to 1,1 with no extra size stretch the image over the whole canvas at any
    // resolution. The overlay has to start hidden, or the opaque white would cover the screen from
    // the beginning.
    return Hidden(
        Object("Overlay", "", Vector3(0.0F), {Component("Canvas", {{"sortingOrder", Json::FromInt(20)}})},
               {Object("Flash", "", Vector3(0.0F),
                       {Component("RectTransform", {{"anchorMin", Json::FromArray({Number(0.0F), Number(0.0F)})},
                                                    {"anchorMax", Json::FromArray({Number(1.0F), Number(1.0F)})},
                                                    {"sizeDelta", Json::FromArray({Number(0.0F), Number(0.0F)})}}),
                        Component("Image", {{"color", Colour(1.0F, 1.0F, 1.0F)}})})}));
}

Json Finale(const AreaPaths& area)
{
    // Some fields lead to objects that their names do not suggest. `music1` is the elevator's
    // arrival volume, which carries a looping source of its own, and `apache1` is the pivot, not
    // the helicopter on it. `MTFDoor` goes one level below the gate's root, to its "Door" object.
    const Fields fields = {
        {"alarm", area.Path("Sounds/Alarm")},
        {"music1", area.Path("ElevatorArrival")},
        {"music2", area.Path("Sounds/Music2")},
        {"AW", area.Path("Sounds/AW")},
        {"AWFailed", area.Path("Sounds/AWFailed")},
        {"Explode", area.Path("Sounds/Explode")},
        {"siren", area.Path("Sounds/Siren")},
        {"shoot", area.Path("Sounds/Shoot")},
        {"apache1", area.Path("HeliPivot")},
        {"apache2", area.Path("Apache2")},
        {"apache3", area.Path("Apache3")},
        {"MTF1", area.Path("MTF1")},
        {"MTF2", area.Path("MTF2")},
        {"MTFpoint1", area.Path("MTFpoint1")},
        {"MTFpoint2", area.Path("MTFpoint2")},
        {"MTFDoor", area.Path("OuterGate/Door")},
        {"canvas", area.Path("Overlay")},
        {"vyr173Ending", area.Path("VYR173Figure")},
    };
    // The volume covers x 3.7 to 6.3 and z 12.7 to 15.3, which takes in the VYR-173 figure at x 5,
    // z 15. The EXIT1 component starts disabled although its object is active; both the elevator
    // and the start volume hold this object's path.
    return Object("EXIT1", "", {5.0F, 1.2F, 14.0F}, {Volume({2.6F, 2.4F, 2.6F}), Disabled(Component("EXIT1", fields))});
}

std::vector<Json> Volumes(const AreaPaths& area)
{
    // Going north from the elevator, the volumes cover z -3.5 to 0.5, 5 to 6, 6.5 to 8.5 and 30 to
    // 38, without overlapping. The `Trigger` numbers run the other way, 3, 2, 1, and each goes
    // with its own set of fields, so they must not be renumbered by position. The start volume
    // lies wholly outside the house door at z 4, which it receives as `door1`.
    return {
        Object("ElevatorArrival", "", {0.0F, 1.5F, -1.5F},
               {Volume({6.0F, 3.0F, 4.0F}), Source(true, false),
                Component("EXIT1ElevatorTrigger", {{"eventObject", area.Path("EXIT1")}})}),
        Object("SkyVolume", "", {0.0F, 1.5F, 5.5F},
               {Volume({8.0F, 3.0F, 1.0F}), Component("EXIT1Trigger", {{"Trigger", Json::FromInt(3)}})}),
        Object("StartVolume", "", {0.0F, 1.5F, 7.5F},
               {Volume({10.0F, 3.0F, 2.0F}), Component("EXIT1Trigger", {{"Trigger", Json::FromInt(2)},
                                                                        {"rot1", area.Path("HeliPivot")},
                                                                        {"door1", area.Path("HouseDoor/Door")},
                                                                        {"exit1_event", area.Path("EXIT1")}})}),
        Object("GuardVolume", "", {0.0F, 1.5F, 34.0F},
               {Volume({40.0F, 3.0F, 8.0F}), Component("EXIT1Trigger", {{"Trigger", Json::FromInt(1)},
                                                                        {"Siren", area.Path("SirenSpeaker")},
                                                                        {"guard", area.Path("Guard")}})}),
    };
}

} // namespace

Json Objects(const std::string& room)
{
    const AreaPaths area(room);
    std::vector<Json> children = Yard();
    // The door stands at z 4, in the gap between the two north wall pieces.
    children.push_back(RoomMachineryContent::RoomDoor(area.rootPath(), "HouseDoor", {0.0F, 0.0F, 4.0F}, 0.0, true));
    // The parts are added straight to the area's child list without a grouping object, because
    // paths such as "Guard" or "Apache2" expect them directly below the area.
    for (std::vector<Json> part : {Fence(area), GuardPost(), Helicopters(area), Volumes(area), Sounds()}) {
        children.insert(children.end(), part.begin(), part.end());
    }
    children.push_back(Finale(area));
    // The source sits on the figure's root and the model on a child, so the path handed to the
    // finale as `vyr173Ending` leads to the object with the sound.
    children.push_back(
        Object("VYR173Figure", "", {5.0F, 0.0F, 15.0F}, {Source(false, true)},
               {Object("Statue", "", Vector3(0.0F),
                       {Component("SkinnedMeshRenderer", {{"model", Json::FromString("statue_vyr173.glb")}})})},
               Vector3(1.0F), {0.0F, 200.0F, 0.0F}));
    // The pair starts 22 beyond the fence. Their points at z 43 and 44 are 19 and 18 nearer the
    // yard, yet still on the far side of the gate.
    children.push_back(SquadFigure("MTF1", {-3.0F, 0.0F, 62.0F}));
    children.push_back(SquadFigure("MTF2", {3.0F, 0.0F, 62.0F}));
    children.push_back(Object("MTFpoint1", "", {-2.0F, 0.0F, 43.0F}));
    children.push_back(Object("MTFpoint2", "", {2.5F, 0.0F, 44.0F}));
    children.push_back(Overlay());
    // Raising this root lifts everything below it, so the guard at local height 3 stands 43 above
    // the room's floor. The root's name must stay the one AreaPaths puts into its paths.
    return Object(Area, "", {0.0F, SurfaceHeight, 0.0F}, {}, std::move(children));
}

} // namespace facility::GateBAreaContent
