/*
 * Stages a timed opening scene once and then ties the room's doors to three levers, with the level
 * object's EventState as the shared progress value. Start picks the path from it: 0 plays the
 * scene, later values put the room straight into its state after the scene. During the scene a
 * chain of wait calls walks the timeline, while waitGuard and shoot run on timers of their own.
 * The last step sets the state to 1, the player's entry moves it to 2, and a lever pull overwrites
 * it with a code that also decides the generator's sound and the door power.
 */
#include "game/events/room2servers.hpp"

#include <iterator>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/events/RoomEventFrame.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/player/Blink.hpp"

namespace facility {

namespace {

constexpr const char* RoomName = "room2servers";
constexpr const char* LiveVYR096 = "096";
constexpr float FadeSeconds = 1.0F;
constexpr double GuardStopsSeconds = 7.0;
constexpr double ShotSeconds = 0.1;
// Progress values from here up are handled as lever codes, which keeps them apart from the scene's
// own values 0 to 2.
constexpr int LeverCodeFrom = 10;

// The opening scene's timeline: each step waits its delay after the step before it, so the steps come at 10, 18,
// 20.5, 21 and 29 s. The steps are timed calls, which hold while culling hides the room and go on when it shows
// again, so a scene started while the level was built still plays out.
constexpr double SceneSteps[] = {10.0, 8.0, 2.5, 0.5, 8.0};

// The flicker while the scene is unfinished: 5 chances in 200 a frame, and then 1 in 5 of a light sound.
constexpr int FlickerOutcomes = 200;
constexpr int HighestFlicker = 4;
constexpr int SoundOutcomes = 5;
constexpr int SoundOutcome = 1;

NavMeshAgent* AgentOf(const Handle<GameObject>& figure)
{
    const GameObject* object = figure.Get();
    return object != nullptr ? object->GetComponent<NavMeshAgent>() : nullptr;
}

// The animation may sit on an inactive child; without a figure or an animation the call does
// nothing, so the timeline goes on.
void CrossFade(const Handle<GameObject>& figure, const std::string& clip, float seconds = FadeSeconds)
{
    const GameObject* object = figure.Get();
    if (Animation* animation = object != nullptr ? object->GetComponentInChildren<Animation>(true) : nullptr) {
        animation->CrossFade(clip, seconds);
    }
}

void Walk(const Handle<GameObject>& figure, float speed, const Vector3& target)
{
    if (NavMeshAgent* agent = AgentOf(figure)) {
        agent->SetSpeed(speed);
        agent->SetDestination(target);
    }
}

// A missing object yields the world origin, so callers always have a target to pass on.
Vector3 PositionOf(const Handle<GameObject>& object)
{
    const GameObject* target = object.Get();
    return target != nullptr ? target->transform().position() : Vector3(0.0F);
}

// The comparison is exact: a lever short of its end, or a missing one, counts as not at its
// maximum.
bool AtMaximum(const Handle<Lever>& lever)
{
    const Lever* handle = lever.Get();
    return handle != nullptr && handle->rotationX == handle->maxRotation;
}

bool AtMinimum(const Handle<Lever>& lever)
{
    const Lever* handle = lever.Get();
    return handle != nullptr && handle->rotationX == handle->minRotation;
}

void PutLever(const Handle<Lever>& lever, bool atMaximum)
{
    if (Lever* handle = lever.Get()) {
        handle->SetAngle(atMaximum ? handle->maxRotation : handle->minRotation);
    }
}

Blink* PlayerBlink(const SceneManager& scenes) { return scenes.FindObjectOfType<Blink>(); }

} // namespace

const ComponentType& room2servers::StaticType()
{
    // The timed calls find shoot, waitGuard and wait by these strings, so a renamed method needs
    // its Invoke calls changed too.
    static const ComponentType type = ComponentType::Define<room2servers>("room2servers")
                                          .Method("UseLever", &room2servers::UseLever)
                                          .Method("shoot", &room2servers::shoot)
                                          .Method("waitGuard", &room2servers::waitGuard)
                                          .Method("wait", &room2servers::wait);
    return type;
}

void room2servers::VisitFields(FieldVisitor& fields)
{
    fields.Field("generatorLever", generatorLever);
    fields.Field("fuelPumpLever", fuelPumpLever);
    fields.Field("powerLever", powerLever);
    fields.Field("guard", guard);
    fields.Field("vyr096", vyr096);
    fields.Field("vyr096WayPoint", vyr096WayPoint);
    fields.Field("guardWayPoint", guardWayPoint);
    fields.Field("guardWayPoint2", guardWayPoint2);
    fields.Field("decals", decals);
    fields.Field("vyr096Walk", vyr096Walk);
    fields.Field("vyr096panic", vyr096panic);
    fields.Field("vyr096jump", vyr096jump);
    fields.Field("guardShoot", guardShoot);
    fields.Field("guardWalk", guardWalk);
    fields.Field("guardIdle", guardIdle);
    fields.Field("sounds", sounds);
    fields.Field("gunShot", gunShot);
    fields.Field("source", source);
    fields.Field("generatorSouce", generatorSouce);
    fields.Field("shooting", shooting);
    fields.Field("lo", lo);
    fields.Field("doors", doors);
    fields.Field("rt", rt);
}

void room2servers::Start()
{
    // Pending timed calls are dropped first, so a second start cannot leave two timelines running
    // side by side.
    CancelInvoke();
    rt = RoomTemplates::instance;
    const LevelObject* level = lo.Get();
    // Without a level object the state counts as 0 and the scene plays.
    const int state = level != nullptr ? level->EventState : 0;
    if (state == 0) {
        OpeningScene();
        return;
    }
    // The values 3 to 9 belong to no known stage, so the room is left as it stands.
    if (state != SceneOver && state != PlayerCameIn && state < LeverCodeFrom) {
        return;
    }
    AfterScene();
    for (const Handle<DoorScript>& handle : doors) {
        if (DoorScript* door = handle.Get()) {
            // State 1 means the player has not come in yet, so the doors stand open; at 2 and at
            // every lever code they are shut.
            state == SceneOver ? RoomEventFrame::OpenIfClosed(*door) : RoomEventFrame::CloseIfOpen(*door);
        }
    }
    if (state >= LeverCodeFrom) {
        RestoreLevers(state);
    }
}

void room2servers::OpeningScene()
{
    // Active VYR-096 entities are cleared away before the staged figure appears; the scene puts a
    // live one back at its fourth step.
    for (VYR096AI* active : scenes().FindObjectsOfType<VYR096AI>()) {
        scenes().Destroy(active->gameObject());
    }
    // The selected mod's clips replace those in the fields; without a registry the fields keep
    // what they hold.
    if (const LoadFiles* registry = LoadFiles::instance.Get()) {
        sounds = registry->SelectedMod.sounds.VYR096Guard;
        gunShot = registry->SelectedMod.sounds.GunshotSFX;
    }
    for (const Handle<DoorScript>& handle : doors) {
        if (DoorScript* door = handle.Get()) {
            // Cutting the power only detaches the buttons. The close that follows uses the door
            // directly and so needs no powered button.
            RoomEventFrame::SetDoorPower(*door, false);
            RoomEventFrame::CloseIfOpen(*door);
        }
    }
    SetShown(decals, false);
    SetShown(guard, true);
    SetShown(vyr096, true);
    Walk(guard, 0.6F, PositionOf(guardWayPoint));
    Walk(vyr096, 0.3F, PositionOf(vyr096WayPoint));
    CrossFade(vyr096, vyr096Walk);
    CrossFade(guard, guardIdle);
    if (AudioSource* lines = source.Get(); lines != nullptr && !sounds.empty()) {
        lines->clip = sounds[0];
        lines->Play();
    }
    // The guard's stop runs beside the timeline: it comes at 7 s, before the first timeline step
    // at 10 s.
    Invoke("waitGuard", GuardStopsSeconds);
    // The counter must be back at 0 before the first wait, since wait uses it to pick both the
    // step and the next delay.
    sceneStep = 0;
    Invoke("wait", SceneSteps[0]);
}

void room2servers::waitGuard()
{
    CrossFade(guard, guardIdle);
    if (NavMeshAgent* agent = AgentOf(guard)) {
        agent->SetSpeed(0.0F);
    }
}

// Runs one step and schedules the next. After step 0 at 10 s the counter is 1, so the next call
// waits SceneSteps[1], 8 s, and comes at 18 s. After the fifth step the counter is 5, the length
// of the table, and the chain ends.
void room2servers::wait()
{
    TimelineStep(sceneStep);
    ++sceneStep;
    if (sceneStep < static_cast<int>(std::size(SceneSteps))) {
        Invoke("wait", SceneSteps[sceneStep]);
    }
}

// Steps 0 to 4 are the panic, the guard's walk, the fight, the blackout and the opening of the
// doors. Their times come from SceneSteps, so a step added here needs a delay there, and the last
// one falls to the default branch.
void room2servers::TimelineStep(int step)
{
    switch (step) {
    case 0:
        CrossFade(vyr096, vyr096panic, 3.0F);
        break;
    case 1:
        CrossFade(guard, guardWalk);
        Walk(guard, 1.9F, PositionOf(guardWayPoint2));
        break;
    case 2:
        // The flag has to be up before the first shot runs, because shoot schedules its successor
        // only while it is set.
        shooting = true;
        Invoke("shoot", ShotSeconds);
        if (NavMeshAgent* agent = AgentOf(vyr096)) {
            agent->SetSpeed(3.0F);
        }
        if (NavMeshAgent* agent = AgentOf(guard)) {
            agent->SetAngularSpeed(360.0F);
            agent->SetAcceleration(0.0F);
        }
        // The target is the figure's position at this moment; the guard does not track it as it
        // moves.
        Walk(guard, 2.5F, PositionOf(vyr096));
        CrossFade(guard, guardShoot);
        if (NavMeshAgent* agent = AgentOf(vyr096)) {
            agent->SetDestination(PositionOf(guardWayPoint2));
        }
        CrossFade(vyr096, vyr096jump);
        break;
    case 3:
        // This ends the chain of shots. A call already pending still runs, then finds the flag
        // clear and schedules no other.
        shooting = false;
        if (Blink* blink = PlayerBlink(scenes())) {
            blink->LightBlink = 3.0F;
        }
        // The second line needs a second clip; with only one, the first stays in place and nothing
        // new is played.
        if (AudioSource* lines = source.Get(); lines != nullptr && sounds.size() > 1) {
            lines->clip = sounds[1];
            lines->Play();
        }
        SetShown(guard, false);
        SetShown(vyr096, false);
        SetShown(decals, true);
        if (const ResourcesManager* registry = ResourcesManager::instance.Get()) {
            // The live entity appears where the staged figure was last sent, so it seems to carry
            // on from there. If the registry or the object is missing, none is left behind.
            if (const GameObject* live = registry->GetObject(LiveVYR096)) {
                scenes().Instantiate(*live, PositionOf(guardWayPoint2), IdentityRotation());
            }
        }
        break;
    default:
        if (LevelObject* level = lo.Get()) {
            // Until this moment the state is still 0, so a restart during the scene plays it from
            // the beginning. Setting it also stops the flicker in Update and lets the trigger
            // react to the player.
            level->EventState = SceneOver;
        }
        for (const Handle<DoorScript>& handle : doors) {
            if (DoorScript* door = handle.Get()) {
                RoomEventFrame::OpenIfClosed(*door);
            }
        }
        if (AudioSource* lines = source.Get()) {
            scenes().Destroy(*lines);
        }
        break;
    }
}

// The sound comes before the test of the flag, so every call fires once. A guard without a sound
// source keeps the rhythm silently.
void room2servers::shoot()
{
    const GameObject* body = guard.Get();
    if (AudioSource* gun = body != nullptr ? body->GetComponent<AudioSource>() : nullptr) {
        gun->PlayOneShot(gunShot);
    }
    if (shooting) {
        Invoke("shoot", ShotSeconds);
    }
}

void room2servers::Update()
{
    const LevelObject* level = lo.Get();
    if (level == nullptr || level->EventState != 0) {
        return;
    }
    FlickerTheLights();
}

// The lights are cosmetic, so they draw from the cosmetic generator and leave the level's draws alone.
void room2servers::FlickerTheLights()
{
    const RoomTemplates* hub = rt.Get();
    // The lights flicker only while the hub's current room name is this room's.
    if (hub == nullptr || hub->roomName != RoomName) {
        return;
    }
    RandomStream& cosmetic = Random::Cosmetic();
    // The draw is made every frame, so the rate follows the frame rate: at 60 frames a second it
    // gives about 1.5 flickers a second, and a sound about every 3 s.
    if (cosmetic.Range(0, FlickerOutcomes) > HighestFlicker) {
        return;
    }
    if (Blink* blink = PlayerBlink(scenes())) {
        blink->LightBlink = cosmetic.Range(1.0F, 2.0F);
    }
    if (cosmetic.Range(0, SoundOutcomes) != SoundOutcome) {
        return;
    }
    if (const GameModSounds* table = DoorNeighbours::Sounds(); table != nullptr && !table->IntroLightSFX.empty()) {
        DoorNeighbours::PlayerOneShot(scenes(), table->IntroLightSFX.front());
    }
}

void room2servers::OnTriggerEnter(Collider& other)
{
    LevelObject* level = lo.Get();
    // Only the player counts, and only in state 1. Before that the scene is still running; later,
    // the doors belong to the levers.
    if (!other.CompareTag("Player") || level == nullptr || level->EventState != SceneOver) {
        return;
    }
    // Leaving state 1 makes this a single event: further entries fail the test above.
    level->EventState = PlayerCameIn;
    for (const Handle<DoorScript>& handle : doors) {
        if (DoorScript* door = handle.Get()) {
            RoomEventFrame::CloseIfOpen(*door);
        }
    }
}

void room2servers::UseLever()
{
    // Each true test raises its digit from 1 to 2. With the generator at its maximum, the pump off
    // and the power lever at its minimum, the code is 111 + 100 + 0 + 1 = 212.
    const int code = 111 + 100 * static_cast<int>(AtMaximum(generatorLever)) +
                     10 * static_cast<int>(AtMaximum(fuelPumpLever)) + static_cast<int>(AtMinimum(powerLever));
    if (LevelObject* level = lo.Get()) {
        level->EventState = code;
    }
    // Reaching 220 takes both the generator and the pump, since 212 is the highest code without
    // the pump. At 221 the generator is heard but the doors stay dead; only 222 powers them.
    SetShown(generatorSouce, code >= GeneratorRunning);
    SetAllDoorsPower(code == DoorsPowered);
}

void room2servers::SetAllDoorsPower(bool powered)
{
    for (const Handle<DoorScript>& handle : doors) {
        if (DoorScript* door = handle.Get()) {
            RoomEventFrame::SetDoorPower(*door, powered);
        }
    }
}

// Puts the room where the scene would have left it, without playing it: figures hidden, marks
// shown, and the source of the guard's lines gone.
void room2servers::AfterScene()
{
    SetShown(guard, false);
    SetShown(vyr096, false);
    SetShown(decals, true);
    if (AudioSource* lines = source.Get()) {
        scenes().Destroy(*lines);
    }
}

// The code's digits, read one by one: '2' is a generator or fuel pump at its maximum, a power lever at its
// minimum. A value of fewer than three digits is no lever code and leaves the levers as they stand.
void room2servers::RestoreLevers(int code)
{
    // The inverse of the sum in UseLever: 212 puts the generator to its maximum, the pump to its
    // minimum and the power lever to its minimum.
    const std::string digits = std::to_string(code);
    if (digits.size() < 3) {
        return;
    }
    PutLever(generatorLever, digits[0] == '2');
    PutLever(fuelPumpLever, digits[1] == '2');
    // The test is turned round here because a 2 in the units stands for the minimum, while
    // PutLever takes true as the maximum.
    PutLever(powerLever, digits[2] != '2');
}

} // namespace facility
