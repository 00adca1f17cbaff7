/*
 * Carries out the words of the developer console on the running scene. RegisterAll binds each word
 * to a member function, which gets the arguments, looks up the objects it needs at that moment,
 * changes them and writes its answer to the console log. Nothing found in the scene is kept
 * between calls. A missing object or a malformed number is reported by throwing
 * std::runtime_error, and changes made before the throw stay in place, so the order of steps
 * inside a command matters.
 */
#include "game/gameflow/ConsoleCommands.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/content/ScreenBrightness.hpp"
#include "game/content/Settings.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "game/events/room2nuclear.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/EndingScreen.hpp"
#include "game/interfaces/InfectionLevel.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/PauseScreen.hpp"
#include "game/interfaces/SpawnedItem.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/NoclipController.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

namespace {

using Args = ConsoleCommands::Args;

// Where disable_173 and asd2 park the statue: it is moved away, not destroyed, so enable_173 can
// still find it and bring it back.
const Vector3 FarOutside173{-999.0F, -999.0F, -999.0F};
constexpr float KillDamage = 9999999.0F;
constexpr float TeleportHeight = 1.5F;
constexpr int WeedPasses = 20;
constexpr std::size_t MostPickHits = 16;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Turns a null pointer into an exception, so a handler can go on with a plain reference. The text
// in `what` completes "the scene has no ..."; it is only read during the call, which lets callers
// pass a temporary string.
template <typename T>
T& Require(T* found, std::string_view what)
{
    if (found == nullptr) {
        Fail("the scene has no " + std::string(what));
    }
    return *found;
}

// The index counts from zero and the message from one: a missing args[0] is reported as "argument
// 1 is missing". The result refers into args.
const std::string& Argument(const Args& args, std::size_t index)
{
    if (index >= args.size()) {
        Fail("argument " + std::to_string(index + 1) + " is missing");
    }
    return args[index];
}

// Throws on text that ParseFloat refuses. Commands that parse their number before they touch the
// scene therefore change nothing when the number is bad.
float Decimal(std::string_view text)
{
    Result<float> value = ParseFloat(text);
    if (!value.ok()) {
        Fail("'" + std::string(text) + "' is not a decimal number");
    }
    return *value;
}

// Three commands take "1,5" or "1,000.5" as well: every comma is dropped first.
float DecimalWithoutCommas(std::string text)
{
    // The comma is never read as a decimal sign: "1,5" becomes 15 and "1,000.5" becomes 1000.5.
    std::erase(text, ',');
    return Decimal(text);
}

int Whole(std::string_view text)
{
    Result<int> value = ParseInt(text);
    if (!value.ok()) {
        Fail("'" + std::string(text) + "' is not a whole number");
    }
    return *value;
}

// The switch words after lower-casing: on for "1", "true" and "on", off for "0", "false" and "off"; no word or
// any other word turns the state over.
bool Switched(const Args& args, bool current)
{
    // Only the first word counts. The new state is returned and not stored, so the caller has to
    // write it back or call the matching enable or disable method.
    if (args.empty()) {
        return !current;
    }
    const std::string word = ToLowerAscii(args.front());
    if (word == "1" || word == "true" || word == "on") {
        return true;
    }
    if (word == "0" || word == "false" || word == "off") {
        return false;
    }
    return !current;
}

std::string Coordinates(const Vector3& at)
{
    return FormatFloat(at.x) + ", " + FormatFloat(at.y) + ", " + FormatFloat(at.z);
}

// The result is a view into the caller's characters and must not outlive them. Testing for empty
// before front() and back() lets a text of nothing but white space shrink to an empty view.
std::string_view Trimmed(std::string_view text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool Listed(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Walks from the part up through its parents and compares objects by address, not by name. The
// walk starts at the part itself, so the root counts as below itself.
bool IsBelow(const Transform& part, const GameObject& root)
{
    for (const Transform* at = &part; at != nullptr; at = at->parent()) {
        if (&at->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// The first object of that name below `root` in depth-first order, switched-off ones included.
GameObject* DescendantNamed(const GameObject& root, std::string_view name)
{
    // The root itself is never tested. A child is compared before its own children, so the outer
    // of two nested objects with the same name is the one returned.
    for (const Transform* child : root.transform().children()) {
        GameObject& object = child->gameObject();
        if (object.name() == name) {
            return &object;
        }
        if (GameObject* deeper = DescendantNamed(object, name)) {
            return deeper;
        }
    }
    return nullptr;
}

// The three vertex indices of a triangle counted over every sub-mesh in order.
std::optional<std::array<std::uint32_t, 3>> TriangleAt(const PhysicsMeshData& mesh, int triangle)
{
    if (triangle < 0) {
        return std::nullopt;
    }
    // With sub-meshes of 12 and 9 indices, which hold 4 and 3 triangles, triangle 5 passes the
    // first and leaves 1, which gives indices 3, 4 and 5 of the second. The subtraction cannot
    // wrap, as it is reached only when remaining is at least count. A number past the last
    // triangle gives no result.
    auto remaining = static_cast<std::size_t>(triangle);
    for (const std::vector<std::uint32_t>& indices : mesh.subMeshes) {
        const std::size_t count = indices.size() / 3;
        if (remaining < count) {
            const std::size_t first = remaining * 3;
            return std::array<std::uint32_t, 3>{indices[first], indices[first + 1], indices[first + 2]};
        }
        remaining -= count;
    }
    return std::nullopt;
}

} // namespace

void ConsoleCommands::RegisterAll()
{
    using Handler = void (ConsoleCommands::*)(const Args&);
    struct Entry {
        const char* command;
        Handler handler;
        const char* help;
    };
    // The table holds member pointers and no object, so one static copy serves every instance. The
    // typed word and the method name may differ: "tp" runs tpToMtf and "spawn" runs spawnnpc.
    static const Entry entries[] = {
        {"teleport", &ConsoleCommands::teleport, "Teleport Player to specific room."},
        {"096state", &ConsoleCommands::state_096,
         "Prints VYR-096's position, idle Boolean, and state if it has spawned."},
        {"reset096", &ConsoleCommands::reset_096, "Resets VYR-096 back its idle, sitting down state."},
        {"106speed", &ConsoleCommands::speed_106, "Sets VYR-106's movement speed. Default is 1."},
        {"106state", &ConsoleCommands::state_106, "Prints VYR-106's position, idle Boolean, and state."},
        {"enable106", &ConsoleCommands::enable_106, "Enables VYR-106 if it's either been disabled or contained."},
        {"disable106", &ConsoleCommands::disable_106, "Disables VYR-106."},
        {"173speed", &ConsoleCommands::speed_173, "Sets VYR-173's movement speed. Default is 10."},
        {"173state", &ConsoleCommands::state_173, "Prints VYR-173's position, idle Boolean, and state."},
        {"enable173", &ConsoleCommands::enable_173, "Enables VYR-173 if it's already been disabled."},
        {"disable173", &ConsoleCommands::disable_173, "Disables VYR-173."},
        {"asd", &ConsoleCommands::asd,
         "General purpose debug command. Sets wireframe, godmode and noclip to on. Sets camerafog to 15 20."},
        {"asd2", &ConsoleCommands::asd2,
         "Sets godmode and infinite stamina to on. Disables VYR-173 and contains VYR-106."},
        {"brightness", &ConsoleCommands::brightness,
         "Sets the gamma correction. Should be set to a value between 0.0 and 2.0."},
        {"camerafog", &ConsoleCommands::cameraFog,
         "Sets the draw distance of the fog. The fog begins at 'CameraFogNear' units away from the camera and "
         "becomes completely opaque at 'CameraFogFar' units away from the camera."},
        {"camerapick", &ConsoleCommands::cameraPick,
         "Prints the texture name and coordinates of the model the camera is pointing at."},
        {"status", &ConsoleCommands::status, "Prints player, camera, and room information."},
        {"godmode", &ConsoleCommands::godmode,
         "If 'string' is equal to 'on', '1', or 'true', turns godmode on. If 'string' is equal to 'off', '0', or "
         "'false', turns godmode off. If 'string' equals anything else, toggles godmode. Godmode prevents the "
         "player from dying, however, it will not prevent VYR-106 from catching the player."},
        {"noclip", &ConsoleCommands::noclip,
         "If 'string' is equal to 'on', '1', or 'true', turns noclip on. If 'string' is equal to 'off', '0', or "
         "'false', turns noclip off. If 'string' equals anything else, toggles noclip. Noclip allows the player to "
         "fly through the game without any form of collision."},
        {"noclipspeed", &ConsoleCommands::noclipSpeed,
         "Sets the movement speed multiplier of the player during noclip to 'Speed'."},
        {"infinitestamina", &ConsoleCommands::infinitystamina,
         "If 'string' is equal to 'on', '1', or 'true', turns infinitestamina on. If 'string' is equal to 'off', "
         "'0', or 'false', turns infinitestamina off. If 'string' equals anything else, toggles infinitestamina."},
        {"notarget", &ConsoleCommands::notarget,
         "If 'string' is equal to 'on', '1', or 'true', turns notarget on. If 'string' is equal to 'off', '0', or "
         "'false', turns notarget off. If 'string' equals anything else, toggles no target. Disables every NPC's "
         "ability to target the player, essentially making them invisible."},
        {"stopsound", &ConsoleCommands::stopsound, "Stops all currently playing sounds."},
        {"showfps", &ConsoleCommands::showfps, "Toggles the FPS counter."},
        {"heal", &ConsoleCommands::heal,
         "Removes all injuries and blood loss from the player. Does not have an effect on a VYR-008 based "
         "infection."},
        {"kill", &ConsoleCommands::kill, "Kills the player."},
        {"revive", &ConsoleCommands::revive,
         "Revives the player. Does not have any effect on injuries, bloodloss or VYR-008 infection. Disables "
         "godmode and noclip."},
        {"infect", &ConsoleCommands::infect, "Sets the VYR-008 based infection on the player to 'Infect'."},
        {"injure", &ConsoleCommands::injure, "Sets the player's injury level."},
        {"sanic", &ConsoleCommands::sanic,
         "Toggles 'superman' mode (increased speed followed by death), displaying 'GOTTA GO FAST' when enabled, "
         "and 'WHOA SLOW DOWN' when disabled."},
        {"spawnitem", &ConsoleCommands::spawnitem, "Spawns a new item at the player's coordinates."},
        {"itemlist", &ConsoleCommands::itemlist, "Prints available items."},
        {"spawn", &ConsoleCommands::spawnnpc, "Spawns a new NPC at the player's coordinates."},
        {"npclist", &ConsoleCommands::npclist, "Prints available NPCs."},
        {"ending", &ConsoleCommands::ending,
         "Immediately brings up the specified ending screen with the appropriate dialogue. If no ending is "
         "specified, a default ending screen will appear."},
        {"toggle_warhead_lever", &ConsoleCommands::warheadLever,
         "Toggles the lever in the warhead room, affecting the game's ending."},
        {"unlockexits", &ConsoleCommands::unlockExits,
         "Unlocks the site's exits. If 'string' is set to 'a' Gate A will unlock, if it is set to 'b' Gate B will "
         "unlock and inputing anything else will unlock both gates."},
        {"tp", &ConsoleCommands::tpToMtf, "Teleports the player to the MTF NPC defined as the 'leader'."},
        {"tele", &ConsoleCommands::tele, "Teleports the player to coords."},
        {"weed", &ConsoleCommands::weed, "Spawns 20 VYR-420-J instances around the player."},
        {"pumpkin", &ConsoleCommands::pumpkin, "What pumpkin?"},
        {"help", &ConsoleCommands::help, "Print this help."},
    };
    for (const Entry& entry : entries) {
        const Handler handler = entry.handler;
        // The stored lambda holds a bare `this`, so this object must stay alive and at the same
        // address for as long as the console can run its commands.
        Status added = console.registerCommand(
            entry.command, [this, handler](const Args& args) { (this->*handler)(args); }, entry.help);
        // A word that cannot be registered is logged and the loop goes on, so one failure does not
        // cost the commands after it.
        if (!added) {
            Log::Error(added.message());
        }
    }
}

// Teleports

void ConsoleCommands::teleport(const Args& args)
{
    RoomTemplates& hub = Hub();
    if (hub.roomName == "vyr1499dimension") {
        Answer("You cant teleport in VYR-1499 Dimension.");
        return;
    }
    // The name is brought into one form before the aliases are compared: "VYR-895" becomes
    // "vyr-895" and then "coffin". A new alias must therefore be written in lower case and without
    // spaces, or it can never match.
    std::string name = ToLowerAscii(Argument(args, 0));
    std::erase(name, ' ');
    if (name == "895" || name == "vyr-895") {
        name = "coffin";
    } else if (name == "vyr-914") {
        name = "914";
    } else if (name == "offices" || name == "office") {
        name = "room2offices";
    }
    GameObject* root = MapRoot();
    // The hub's list of spawned rooms decides first whether the name is valid at all; only then is
    // the map searched for the matching object. Without a map root, or with a listed room that has
    // no object, the loop runs out and the answer is "Room not found."
    for (const std::string& entry : hub.rooms_spawned) {
        if (entry != name || root == nullptr) {
            continue;
        }
        for (Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
            // A Rooms component counts only if a LevelObject sits on the same object. Names are
            // compared without surrounding white space, and the first match ends the command.
            if (room->GetComponent<LevelObject>() == nullptr || Trimmed(room->roomName) != Trimmed(entry)) {
                continue;
            }
            PlayerObject().transform().SetPosition(room->transform().position() + Vector3(0.0F, TeleportHeight, 0.0F));
            // This comes after the move and throws when the room has no culling volume; the player
            // already stands in the room by then.
            ShowCulledRoom(room->gameObject());
            return;
        }
    }
    Answer("Room not found.");
}

void ConsoleCommands::tele(const Args& args)
{
    // Fewer than three arguments end the command without an answer or an error; arguments after
    // the third are ignored.
    if (args.size() < 3) {
        return;
    }
    // All three numbers are parsed before the player is touched, so an error in the last one
    // leaves the player in place.
    const Vector3 target(static_cast<float>(Whole(args[0])), static_cast<float>(Whole(args[1])),
                         static_cast<float>(Whole(args[2])));
    MovePlayerInto(target);
}

void ConsoleCommands::tpToMtf(const Args& /*args*/)
{
    const std::vector<NTFAI_improved*> squad = scenes.FindObjectsOfType<NTFAI_improved>();
    if (squad.empty()) {
        Fail("the scene has no squad member");
    }
    // The zero position doubles as the mark for "no target yet". The member with number 1 sets the
    // target, the last one found if there are several; failing that, the first of the squad is
    // used. If that one also stands exactly at zero, the player is not moved.
    const Vector3 origin = Vec3::zero;
    Vector3 target = origin;
    for (const NTFAI_improved* member : squad) {
        if (member->number == 1) {
            target = member->transform().position();
        }
    }
    if (target == origin) {
        target = squad.front()->transform().position();
    }
    if (target == origin) {
        return;
    }
    MovePlayerInto(target);
}

// Entities

void ConsoleCommands::state_096(const Args& /*args*/)
{
    const VYR096AI* entity = scenes.FindObjectOfType<VYR096AI>();
    if (entity == nullptr) {
        Answer("VYR-096 not found.");
        return;
    }
    Answer("VYR-096 Status:\nCoordinates: " + Coordinates(entity->transform().position()) +
           "\nAngry: " + FormatBool(entity->angeredBool));
}

void ConsoleCommands::reset_096(const Args& /*args*/)
{
    for (VYR096AI* entity : scenes.FindObjectsOfType<VYR096AI>()) {
        // The flags are cleared before the parts are looked up, so an entity with a missing part
        // is at least no longer marked as angry or running when the error is thrown. Entities
        // later in the list are then not reached.
        entity->angeredBool = false;
        entity->runBool = false;
        Require(entity->chaseSource.Get(), "chase source on VYR-096").Stop();
        AudioSource& main = Require(entity->main.Get(), "main source on VYR-096");
        // Clip and loop are set before Play, so playback starts with the right music and repeats.
        main.clip = entity->music;
        main.loop = true;
        main.Play();
        Require(entity->agent.Get(), "navigation agent on VYR-096").SetSpeed(0.5F);
        Require(entity->animation.Get(), "animation on VYR-096").CrossFade(entity->idle, 2.0F);
    }
}

void ConsoleCommands::speed_106(const Args& args)
{
    // Parsing comes before the search: with a bad number the complaint is about the number, even
    // if the scene has no VYR-106.
    const float speed = Decimal(Argument(args, 0));
    Require(scenes.FindObjectOfType<VYR106AI>(), "VYR106AI").speed = speed;
}

void ConsoleCommands::state_106(const Args& /*args*/)
{
    const VYR106AI& entity = Require(scenes.FindObjectOfType<VYR106AI>(), "VYR106AI");
    Answer("VYR-106 Status:\nCoordinates: " + Coordinates(entity.transform().position()) +
           "\nContained: " + FormatBool(entity.captured));
}

void ConsoleCommands::enable_106(const Args& /*args*/)
{
    for (VYR106AI* entity : scenes.FindObjectsOfType<VYR106AI>()) {
        // Only the flag that StopVYR106 set is cleared here; the entity is not moved. The answer
        // appears even when the scene holds no such entity.
        entity->captured = false;
    }
    Answer("VYR-106 Enabled.");
}

void ConsoleCommands::disable_106(const Args& /*args*/)
{
    StopVYR106();
    Answer("VYR-106 Disabled.");
}

void ConsoleCommands::speed_173(const Args& args)
{
    const float speed = Decimal(Argument(args, 0));
    for (VYR173AI* entity : scenes.FindObjectsOfType<VYR173AI>(true)) {
        // The speed is held in two places, the entity's own field and its navigation agent, and
        // both must be set to the same value here. A statue without an agent throws after its
        // field has been changed.
        entity->speed = speed;
        Require(entity->GetComponent<NavMeshAgent>(), "navigation agent on VYR-173").SetSpeed(speed);
    }
}

void ConsoleCommands::state_173(const Args& /*args*/)
{
    const VYR173AI& entity = Require(scenes.FindObjectOfType<VYR173AI>(), "VYR173AI");
    Answer("VYR-173 Status:\nCoordinates: " + Coordinates(entity.transform().position()) +
           "\nContained: " + FormatBool(entity.captured));
}

void ConsoleCommands::enable_173(const Args& /*args*/)
{
    for (VYR173AI* entity : scenes.FindObjectsOfType<VYR173AI>(true)) {
        entity->canMove = true;
        // The destination is looked up inside the loop, so a scene without a statue needs no
        // object with this tag. Where there is a statue, movement is already allowed when a
        // missing tag throws.
        const Vector3 to =
            Require(scenes.FindWithTag("VYR173Teleport"), "object tagged VYR173Teleport").transform().position();
        entity->Warp(to.x, to.y, to.z, true);
    }
    Answer("VYR-173 Enabled.");
}

void ConsoleCommands::disable_173(const Args& /*args*/)
{
    for (VYR173AI* entity : scenes.FindObjectsOfType<VYR173AI>(true)) {
        entity->canMove = false;
        entity->transform().SetPosition(FarOutside173);
    }
    Answer("VYR-173 Disabled.");
}

void ConsoleCommands::asd(const Args& /*args*/)
{
    LocalHealth().godmode = true;
    Require(scenes.FindObjectOfType<NoclipController>(), "NoclipController").EnableNoclip();
}

void ConsoleCommands::asd2(const Args& /*args*/)
{
    LocalHealth().godmode = true;
    Require(scenes.FindObjectOfType<Stamina>(), "Stamina").infinityStamina = true;
    for (VYR173AI* entity : scenes.FindObjectsOfType<VYR173AI>(true)) {
        entity->canMove = false;
        // Goes further than disable_173 by switching off the mover component too, before the
        // statue is parked. A statue without one throws here, and VYR-106 is then left running, as
        // StopVYR106 comes after the loop.
        Require(entity->agent.Get(), "mover on VYR-173").SetEnabled(false);
        entity->transform().SetPosition(FarOutside173);
    }
    StopVYR106();
}

// View and read-outs

void ConsoleCommands::brightness(const Args& args)
{
    ScreenBrightness& effect = Require(scenes.FindObjectOfType<ScreenBrightness>(), "ScreenBrightness");
    // Without an argument the command only reads the value out. The effect has to exist in both
    // cases, since it is looked up first.
    if (args.empty()) {
        Answer("Brightness value: " + FormatFloat(effect.brightness));
        return;
    }
    effect.brightness = DecimalWithoutCommas(args[0]);
}

void ConsoleCommands::cameraFog(const Args& args)
{
    SceneSettings& look = RenderSettings::Scene(scenes);
    if (args.empty()) {
        Answer("FOG near value: " + FormatFloat(look.fogStartDistance) +
               ", far value: " + FormatFloat(look.fogEndDistance));
        return;
    }
    // `look` refers to the scene's own settings, so each assignment counts at once. One argument
    // changes the near distance alone. With "5 x" the near distance is already 5 when the second
    // word throws.
    look.fogStartDistance = DecimalWithoutCommas(args[0]);
    if (args.size() >= 2) {
        look.fogEndDistance = DecimalWithoutCommas(args[1]);
    }
}

void ConsoleCommands::cameraPick(const Args& /*args*/)
{
    const Camera& camera = Require(Camera::main(scenes), "main camera");
    const Physics& physics = Require(scenes.services().Find<Physics>(), "physics");
    // The halves are whole numbers: a width of 1921 gives 960.
    const Vector2 centre(static_cast<float>(RenderSettings::ScreenWidth(scenes) / 2),
                         static_cast<float>(RenderSettings::ScreenHeight(scenes) / 2));
    const Ray ray = camera.ScreenPointToRay(centre);
    std::array<Physics::RaycastHit, MostPickHits> hits;
    const std::size_t count = physics.RaycastAll(ray.origin, ray.direction, hits);
    // The ray starts in the player's head: the body's own colliders are never what the player looks at.
    const GameObject* player = FindLocalPlayer(scenes);
    // Takes the first suitable hit in the order RaycastAll wrote them and looks only at the first
    // `count` entries, since the rest of the array was not filled. A hit whose collider handle is
    // empty is passed over. Without a local player nothing is filtered out.
    const auto picked = std::find_if(
        hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), [player](const Physics::RaycastHit& hit) {
            const Collider* struck = hit.collider.Get();
            return struck != nullptr && (player == nullptr || !IsBelow(struck->transform(), *player));
        });
    if (picked == hits.begin() + static_cast<std::ptrdiff_t>(count)) {
        return;
    }
    const Collider& struck = *picked->collider.Get();
    const GameObject& object = struck.gameObject();
    // The name printed is that of the direct parent, one level up; an object at the top of the
    // scene gives its own.
    const Transform* parent = object.transform().parent();
    std::string text =
        "Model data:\n\nModel name: " + (parent != nullptr ? parent->gameObject().name() : object.name());
    // Any collider that is not a mesh collider gets empty mesh data. TriangleAt then finds
    // nothing, the texture part is skipped and only the model name is printed.
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(&struck);
    const PhysicsMeshData mesh = meshCollider != nullptr ? meshCollider->mesh() : PhysicsMeshData{};
    if (const auto triangle = TriangleAt(mesh, picked->triangleIndex)) {
        // The two renderer types are reached through one function, so the search below need not
        // know which it has. A skinned renderer is preferred when the object has both.
        std::function<std::string(int)> textureOf;
        std::size_t materials = 0;
        if (auto* skinned = object.GetComponent<SkinnedMeshRenderer>()) {
            materials = skinned->sharedMaterials().size();
            textureOf = [skinned](int s) { return skinned->MainTextureName(s); };
        } else if (auto* renderer = object.GetComponent<MeshRenderer>()) {
            materials = renderer->sharedMaterials().size();
            textureOf = [renderer](int s) { return renderer->MainTextureName(s); };
        } else {
            Fail("the picked mesh has no renderer");
        }
        // The sub-mesh number serves as the material number too, so the loop stops at the shorter
        // of the two lists.
        for (std::size_t s = 0; s < materials && s < mesh.subMeshes.size(); ++s) {
            const std::vector<std::uint32_t>& indices = mesh.subMeshes[s];
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                // Triangles are compared by their three index values, not by position in the list.
                // The same triple in two sub-meshes therefore adds a texture line for both.
                if (indices[i] != (*triangle)[0] || indices[i + 1] != (*triangle)[1] ||
                    indices[i + 2] != (*triangle)[2]) {
                    continue;
                }
                const std::string texture = textureOf(static_cast<int>(s));
                // The text is printed only after the loops, so a material without a texture name
                // discards the model name as well and leaves just the error.
                if (texture.empty()) {
                    Fail("material " + std::to_string(s) + " of the picked mesh has no main texture");
                }
                text += "\nModel texture: " + texture;
            }
        }
    }
    Answer(text);
}

void ConsoleCommands::status(const Args& /*args*/)
{
    const Vector3 at = LocalHealth().transform().position();
    const std::string room = Hub().roomName;
    // The printed figure is five times the counter: 12 is shown as 60. All lookups come before the
    // single Answer, so a missing part means no partial status.
    const int blink = Require(scenes.FindObjectOfType<Blink>(), "Blink").m * 5;
    const int stamina = Require(scenes.FindObjectOfType<Stamina>(), "Stamina").m * 5;
    Answer("Player status:\nPosition: " + FormatFloat(at.x) + "," + FormatFloat(at.y) + "," + FormatFloat(at.z) +
           "\nRoom: " + room + "\nBlink value: " + std::to_string(blink) +
           "\nStamina value: " + std::to_string(stamina));
}

void ConsoleCommands::stopsound(const Args& /*args*/)
{
    for (AudioSource* source : scenes.FindObjectsOfType<AudioSource>()) {
        source->Stop();
    }
}

// Switches

void ConsoleCommands::godmode(const Args& args)
{
    Health& health = LocalHealth();
    health.godmode = Switched(args, health.godmode);
    Answer(health.godmode ? "GODMODE ON." : "GODMODE OFF.");
}

void ConsoleCommands::noclip(const Args& args)
{
    NoclipController& flight = Require(scenes.FindObjectOfType<NoclipController>(), "NoclipController");
    // The switch goes through EnableNoclip and DisableNoclip instead of writing noclipEnabled
    // directly. Both are called even if that state is already set, as with "on" typed twice.
    if (Switched(args, flight.noclipEnabled)) {
        flight.EnableNoclip();
        Answer("NOCLIP ON.");
        return;
    }
    flight.DisableNoclip();
    Answer("NOCLIP OFF.");
}

void ConsoleCommands::noclipSpeed(const Args& args)
{
    NoclipController& flight = Require(scenes.FindObjectOfType<NoclipController>(), "NoclipController");
    if (args.empty()) {
        Answer("Noclip speed: " + FormatFloat(flight.speed) + ", default: 0.25");
        return;
    }
    flight.speed = DecimalWithoutCommas(args[0]);
}

void ConsoleCommands::infinitystamina(const Args& args)
{
    Stamina& meter = Require(scenes.FindObjectOfType<Stamina>(), "Stamina");
    meter.infinityStamina = Switched(args, meter.infinityStamina);
    Answer(meter.infinityStamina ? "INFINITESTAMINA ON." : "INFINITESTAMINA OFF.");
}

void ConsoleCommands::notarget(const Args& args)
{
    // The flag is static in Health, so this switch works without a player in the scene and holds
    // for all Health objects at once.
    Health::notarget = Switched(args, Health::notarget);
    Answer(Health::notarget ? "NOTARGET ON." : "NOTARGET OFF.");
}

void ConsoleCommands::showfps(const Args& args)
{
    const Settings& settings = Require(Settings::instance.Get(), "settings service");
    GameObject& counter = Require(settings.FPSCounter.Get(), "frame counter");
    // The counter object's own active flag is the state; no separate setting is kept. It is read
    // again for the answer, which therefore reports what was really set.
    counter.SetActive(Switched(args, counter.activeSelf()));
    Answer(counter.activeSelf() ? "FPS COUNTER ON." : "FPS COUNTER OFF.");
}

void ConsoleCommands::warheadLever(const Args& args)
{
    GameObject* root = MapRoot();
    room2nuclear& room =
        Require(root != nullptr ? root->GetComponentInChildren<room2nuclear>(true) : nullptr, "warhead room");
    // AWEnabled alone decides which way a toggle goes, and both flags then get the same value. If
    // they were different before, they agree afterwards.
    const bool armed = Switched(args, room.AWEnabled);
    room.AWEnabled = armed;
    room.OWEnabled = armed;
    Answer(armed ? "WARHEAD ON." : "WARHEAD OFF.");
}

// The player

void ConsoleCommands::heal(const Args& /*args*/)
{
    Health& health = LocalHealth();
    health.Injuries = 0.0F;
    health.Bloodloss = 0.0F;
}

void ConsoleCommands::kill(const Args& /*args*/)
{
    Health& health = LocalHealth();
    // Godmode goes off first, because it would keep the damage from killing the player. It stays
    // off after the command.
    health.godmode = false;
    health.ChangeHealth(KillDamage, GameText("game.console.death"));
}

void ConsoleCommands::revive(const Args& /*args*/)
{
    Health& health = LocalHealth();
    health.Bloodloss = 0.0F;
    health.Injuries = 0.0F;
    AnimTest& motion = Require(AnimTest::instance.Get(), "camera motion of the player");
    // The death flag is cleared before Return is called, and the two controllers are switched on
    // last. If the camera motion is missing, the error comes before this point: injuries and blood
    // loss are already zero, but the player cannot move yet.
    motion.death = false;
    motion.Return();
    Require(health.GetComponent<CharacterController>(), "character controller on the player").SetEnabled(true);
    Require(health.GetComponent<FirstPersonController>(), "movement controller on the player").SetEnabled(true);
}

void ConsoleCommands::infect(const Args& args)
{
    const float infection = Decimal(Argument(args, 0));
    Require(scenes.FindObjectOfType<InfectionLevel>(), "VYR-008 chamber").SetInfection(infection);
}

void ConsoleCommands::injure(const Args& args)
{
    const float injuries = Decimal(Argument(args, 0));
    LocalHealth().Injuries = injuries;
}

void ConsoleCommands::sanic(const Args& /*args*/)
{
    Stamina& meter = Require(scenes.FindObjectOfType<Stamina>(), "Stamina");
    meter.superman = !meter.superman;
    Answer(meter.superman ? "GOTTA GO FAST" : "WHOA SLOW DOWN");
}

// Spawning and lists

void ConsoleCommands::spawnitem(const Args& args)
{
    const std::string name = ToLowerAscii(Argument(args, 0));
    // The list is checked before the template registry: an unknown name gets a friendly answer,
    // while a listed name without a template throws.
    if (!Listed(Hub().items_list, name)) {
        Answer("Item not found. Use command 'itemlist'.");
        return;
    }
    GameObject& item = scenes.Instantiate(Template(name), PlayerObject().transform().position(), IdentityRotation());
    SpawnedItem& lying = Require(item.GetComponent<SpawnedItem>(), "item component on " + item.name());
    // The ground check runs on the fresh copy before its body is handed over to gravity below. The
    // "spawned" answer also comes before the remaining lookups, so it can be followed by an error
    // about a missing body or collider.
    lying.CheckGround();
    Answer(lying.itemCaption() + " spawned.");
    Rigidbody& body = Require(item.GetComponent<Rigidbody>(), "rigid body on " + item.name());
    body.SetIsKinematic(false);
    body.SetUseGravity(true);
    const BoxCollider& box = Require(item.GetComponent<BoxCollider>(), "box collider on " + item.name());
    const auto& controller =
        Require(LocalHealth().GetComponent<CharacterController>(), "character controller on the player");
    // The item appears at the player's own position, inside the character controller. Without this
    // exception physics would treat the two as overlapping and push them apart.
    Require(scenes.services().Find<Physics>(), "physics").IgnoreCollision(box, controller);
}

void ConsoleCommands::itemlist(const Args& /*args*/)
{
    const RoomTemplates& hub = Hub();
    Answer("Available items:");
    for (const std::string& item : hub.items_list) {
        Answer(item);
    }
}

void ConsoleCommands::spawnnpc(const Args& args)
{
    const std::string name = ToLowerAscii(Argument(args, 0));
    if (!Listed(Hub().npc_list, name)) {
        Answer("NPC not found. Use command 'npclist'.");
        return;
    }
    // VYR-106 is never copied: the one already in the scene is set off by clearing its wait time
    // and starting its timer. A contained one is left alone. The name still has to be in the hub's
    // list to get this far.
    if (name == "106") {
        VYR106AI& entity = Require(scenes.FindObjectOfType<VYR106AI>(), "VYR106AI");
        if (entity.captured) {
            Answer("VYR-106 contained.");
            return;
        }
        Answer("VYR-106 triggered.");
        entity.waitTime = 0;
        entity.timing = true;
        return;
    }
    GameObject& spawned = scenes.Instantiate(Template(name), PlayerObject().transform().position(), IdentityRotation());
    Answer(name + " spawned.");
    // Copies of these two need one more step before they act: the squad member's component is
    // enabled, and the statue is allowed to move.
    if (name == "mtf2") {
        Require(spawned.GetComponent<NTFAI_improved>(), "squad member on mtf2").SetEnabled(true);
    } else if (name == "173") {
        Require(spawned.GetComponent<VYR173AI>(), "VYR173AI on 173").canMove = true;
    }
}

void ConsoleCommands::npclist(const Args& /*args*/)
{
    const RoomTemplates& hub = Hub();
    Answer("Available NPCs:");
    for (const std::string& npc : hub.npc_list) {
        Answer(npc);
    }
}

void ConsoleCommands::weed(const Args& /*args*/)
{
    const Vector3 at = PlayerObject().transform().position();
    for (int k = 0; k < WeedPasses; ++k) {
        // A pass that does not draw 1 spawns nothing, so the number of copies varies from run to
        // run and is at most WeedPasses. The template is looked up only by passes that spawn.
        if (Random::Range(0, 2) != 1) {
            continue;
        }
        const GameObject& original = Template("420");
        // The two radii are drawn separately, so copies do not lie on an exact circle, but each
        // stays within half a unit of the player.
        const float a = Random::Range(0.3F, 0.5F);
        const float b = Random::Range(0.3F, 0.5F);
        // The angle is 18k radians, not degrees.
        const auto angle = static_cast<float>(18 * k);
        // Pass 0 has angle 0 and lands at (a, 0, 0). Pass 1 has 18 radians, with a cosine near
        // 0.66 and a sine near -0.75, so radii of 0.4 give about (0.26, 0, -0.30).
        scenes.Instantiate(original, at + Vector3(a * std::cos(angle), 0.0F, b * std::sin(angle)),
                           original.transform().rotation());
    }
    const LoadFiles& content = Require(LoadFiles::instance.Get(), "content registry");
    const Handle<AudioClip> clip = LoadFiles::GetClip(content.SelectedMod.sounds.Music, "420J");
    Require(LocalHealth().GetComponent<AudioSource>(), "sound source on the player").PlayOneShot(clip);
}

// Endings, exits and the rest

void ConsoleCommands::ending(const Args& args)
{
    const std::string name = args.empty() ? std::string() : ToLowerAscii(args.front());
    // 0 stands for the default ending and remains when no word or an unlisted one is given. The
    // numbers are what EndingScreen::Show expects and do not follow the order of the names: "b3"
    // is 2 and "b1" is 4.
    int number = 0;
    if (name == "a2") {
        number = 1;
    } else if (name == "b3") {
        number = 2;
    } else if (name == "b2") {
        number = 3;
    } else if (name == "b1") {
        number = 4;
    }
    EndingScreen& screen = Require(scenes.FindObjectOfType<EndingScreen>(true), "ending screen");
    // The pause menu closes first: its closing shows the HUD, which the ending screen then hides.
    PauseScreen* pause = scenes.FindObjectOfType<PauseScreen>(true);
    if (pause != nullptr) {
        pause->Resume();
    }
    screen.Show(number);
    if (GameObject* touchControls = scenes.Find("TouchControls")) {
        touchControls->SetActive(false);
    }
    // The missing pause menu is reported only now, so that the ending is on screen and the touch
    // controls are hidden before the error is thrown.
    if (pause == nullptr) {
        Fail("the scene has no pause menu");
    }
}

void ConsoleCommands::unlockExits(const Args& /*args*/)
{
    // These two lookups by name are the fallback. A door found inside the matching room of the
    // generated map replaces them, and with several such rooms the last one wins. Without a map
    // root the fallback stands.
    GameObject* gateA = scenes.Find("GateAContDoor");
    GameObject* gateB = scenes.Find("GateBContDoor");
    if (GameObject* root = MapRoot()) {
        for (const Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
            if (room->roomName == "exit1") {
                if (GameObject* door = DescendantNamed(room->gameObject(), "GateBContDoor")) {
                    gateB = door;
                }
            } else if (room->roomName == "gateaentrance") {
                if (GameObject* door = DescendantNamed(room->gameObject(), "GateAContDoor")) {
                    gateA = door;
                }
            }
        }
    }
    // Gate A first: without its door Gate B stays unpowered as well.
    for (GameObject* gate : {gateA, gateB}) {
        // Comparing with gateA picks the right name for the message: if only Gate B is missing,
        // its null differs from gateA and "Gate B door" is reported.
        const GameObject& door = Require(gate, gate == gateA ? "Gate A door" : "Gate B door");
        DoorScript* powered = door.GetComponent<DoorScript>();
        // A gate is unlocked by giving the buttons below it a door to work on; the door itself is
        // neither opened nor changed here.
        for (testhand* button : door.GetComponentsInChildren<testhand>()) {
            button->door = powered;
        }
    }
}

void ConsoleCommands::pumpkin(const Args& /*args*/) { Answer("What pumpkin?"); }

void ConsoleCommands::help(const Args& /*args*/)
{
    // Copied first: an answer never changes the table, but the walk should not depend on that.
    std::vector<std::string> names;
    for (const ConsoleController::CommandRegistration& registration : console.registrations()) {
        names.push_back(registration.command);
    }
    for (const std::string& name : names) {
        Answer(name);
        Log::Info("Help displayed");
    }
}

// Helpers

void ConsoleCommands::Answer(const std::string& line) { console.appendLogLine(line); }

RoomTemplates& ConsoleCommands::Hub() const { return Require(RoomTemplates::instance.Get(), "hub"); }

Health& ConsoleCommands::LocalHealth() const { return Require(Health::instance.Get(), "local player"); }

GameObject& ConsoleCommands::PlayerObject() const { return Require(FindLocalPlayer(scenes), "player"); }

// The map root is the parent of the generator's object. The result is null without a generator or
// when it has no parent, and callers must handle that: teleport answers that the room was not
// found, warheadLever throws and unlockExits keeps its fallback doors.
GameObject* ConsoleCommands::MapRoot() const
{
    const MapGenerator* generator = scenes.FindObjectOfType<MapGenerator>(true);
    const Transform* root = generator != nullptr ? generator->transform().parent() : nullptr;
    return root != nullptr ? &root->gameObject() : nullptr;
}

// UpdatePlayerRoomData is given no position, so the player has to be moved before it is called. A
// player without NetworkedPlayer has already moved when the error is thrown.
void ConsoleCommands::MovePlayerInto(const Vector3& position)
{
    GameObject& player = PlayerObject();
    player.transform().SetPosition(position);
    Require(player.GetComponent<NetworkedPlayer>(), "networked player on the player").UpdatePlayerRoomData();
}

// Switches on the object that the room's culling volume refers to, so that a player put there by
// teleport does not arrive in a hidden room.
void ConsoleCommands::ShowCulledRoom(GameObject& room) const
{
    const RoomSHOpt& volume = Require(room.GetComponentInChildren<RoomSHOpt>(true), "culling volume in the room");
    Require(volume.originalObject.Get(), "room of the culling volume").SetActive(true);
}

// Returns the registry's own object, const because callers are meant to pass it to Instantiate and
// change only the copy.
const GameObject& ConsoleCommands::Template(const std::string& name) const
{
    const ResourcesManager& registry = Require(ResourcesManager::instance.Get(), "template registry");
    return Require(registry.GetObject(name), "template " + name);
}

// Shared by disable_106 and asd2. The captured flag set here is the one that spawnnpc tests and
// enable_106 clears. The sound source is optional, unlike the parts fetched through Require, so an
// entity without one is still moved to the zero position.
void ConsoleCommands::StopVYR106() const
{
    for (VYR106AI* entity : scenes.FindObjectsOfType<VYR106AI>()) {
        entity->stop();
        entity->gotoplayer = false;
        entity->captured = true;
        if (AudioSource* sound = entity->aud.Get()) {
            sound->Stop();
        }
        entity->transform().SetPosition(Vec3::zero);
    }
}

} // namespace facility
