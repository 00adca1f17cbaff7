/*
 * Runs the room's encounter as a small state machine whose progress is kept in the EventState of
 * the object behind lo, so that Start can pick it up again. The player's entry opens the doors,
 * places the entity and starts a chain of delayed wait calls. Each wait either books the next one
 * or ends the chain by letting the entity loose. The lever may be pulled before or after that
 * moment, and the room object is destroyed once both the release and the lifting of the lockdown
 * have happened, in either order.
 */
#include "game/events/room2sl.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/VYR049AI.hpp"
#include "game/events/RoomEventFrame.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/testhand.hpp"

namespace facility {

namespace {

constexpr const char* Music = "room2sl";
constexpr const char* VYR049Template = "049";

bool LockdownInForce()
{
    // With no hub the lockdown counts as in force, so a missing hub keeps the room alive instead
    // of letting EndIfTheLockdownIsLifted destroy it.
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    return hub == nullptr || hub->lczlockdown;
}

} // namespace

const ComponentType& room2sl::StaticType()
{
    // Invoke names wait by string, so the name registered here and the one in the Invoke calls
    // have to stay the same.
    static const ComponentType type =
        ComponentType::Define<room2sl>("room2sl").Method("UseLever", &room2sl::UseLever).Method("wait", &room2sl::wait);
    return type;
}

void room2sl::VisitFields(FieldVisitor& fields)
{
    fields.Field("doors", doors);
    fields.Field("ray", ray);
    fields.Field("lever", lever);
    fields.Field("vyr049spawnPoint", vyr049spawnPoint);
    fields.Field("vyr049MovePoint", vyr049MovePoint);
    fields.Field("vyr049", vyr049);
    fields.Field("vyr049times", vyr049times);
    fields.Field("second", second);
    fields.Field("lo", lo);
}

// A restored room: the doors stand dead and open again, and VYR-049 (re-created by the restore) takes up the
// leg it was on, or roams when it had been let loose.
void room2sl::Start()
{
    const LevelObject* level = lo.Get();
    const int state = level != nullptr ? level->EventState : 0;
    if (state <= 0) {
        return;
    }
    // The doors are opened before the entity is looked up, so a restored room can be left even
    // when no entity is found.
    LockTheDoorsOpen();
    vyr049 = scenes().FindObjectOfType<VYR049AI>();
    VYR049AI* entity = vyr049.Get();
    if (entity == nullptr) {
        Log::Warning("room2sl: no VYR-049 came back with the saved game; the room waits for the lever");
        return;
    }
    // Only the two held states need the chain of checks again. The count restarts at 0, so a leg
    // resumed here gets its full number of checks at its end point, whichever leg it is.
    if (state == Placed || state == SecondLeg) {
        second = state == SecondLeg;
        vyr049times = 0;
        Hold(*entity, second ? 1 : 0);
        Invoke("wait", CheckSeconds);
        return;
    }
    entity->canMove = true;
    EndIfTheLockdownIsLifted();
}

void room2sl::OnTriggerEnter(Collider& other)
{
    // EventState doubles as the guard against a second entry: WriteState(Placed) below makes it 1,
    // and later triggers return here. Without a level object there is nowhere to keep that mark,
    // so the encounter does not start.
    const LevelObject* level = lo.Get();
    if (!other.CompareTag("Player") || level == nullptr || level->EventState != 0) {
        return;
    }
    if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>(true)) {
        music->WhatPlay(Music);
    }
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        DoorNeighbours::PlayerOneShot(scenes(), sounds->room049Spawn);
    }
    LockTheDoorsOpen();
    PlaceVYR049();
    WriteState(Placed);
    // This starts the chain even if nothing could be placed; the first wait then finds no entity
    // and books no further call.
    Invoke("wait", CheckSeconds);
}

void room2sl::wait()
{
    VYR049AI* entity = vyr049.Get();
    if (entity == nullptr) {
        return;
    }
    // An empty waypoint is read as having arrived. The voice line belongs to the first such check,
    // while the count is still 0, and the clip index follows the leg: 0 for the first, 1 for the
    // second.
    if (!entity->waypoint) {
        if (vyr049times == 0) {
            if (AudioSource* voice = entity->voice.Get()) {
                voice->Stop();
                if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
                    const std::size_t clip = second ? 1 : 0;
                    if (clip < sounds->VYR049room2sl.size()) {
                        voice->PlayOneShot(sounds->VYR049room2sl[clip], 1.0F);
                    }
                }
            }
        }
        ++vyr049times;
    }
    // While the entity is still walking the count stands still and the check merely repeats. With
    // 7 checks one second apart, the first check after arrival makes the count 1 and the seventh
    // lets the code below run, about six seconds later.
    if (vyr049times < ChecksAtAPoint) {
        Invoke("wait", CheckSeconds);
        return;
    }
    if (second) {
        entity->canMove = true;
        WriteState(Released);
    } else if (!entity->canMove) {
        // The count is not cleared here, so it still stands at 7 when the next check runs. That
        // check passes the test above and releases the entity. A second leg resumed by Start
        // counts from 0 instead.
        Hold(*entity, 1);
        second = true;
        WriteState(SecondLeg);
        Invoke("wait", CheckSeconds);
        return;
    }
    EndIfTheLockdownIsLifted();
}

void room2sl::UseLever()
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->lczlockdown = false;
    }
    if (GameObject* lifted = ray.Get()) {
        lifted->SetActive(true);
    }
    if (Lever* handle = lever.Get()) {
        handle->SetEnabled(false);
        if (BoxCollider* box = handle->GetComponent<BoxCollider>()) {
            box->SetEnabled(false);
        }
    }
    // If the entity is already loose, no wait call is left to end the room, so it ends here. If it
    // is still held, or there is none, the room stays, and the release in wait finds the lockdown
    // lifted and destroys it.
    const VYR049AI* entity = vyr049.Get();
    if (entity != nullptr && entity->canMove) {
        scenes().Destroy(gameObject());
    }
}

// Every button of every door points at nothing and reads as a card reader, so the doors cannot be worked.
void room2sl::LockTheDoorsOpen()
{
    for (const Handle<DoorScript>& handle : doors) {
        DoorScript* door = handle.Get();
        if (door == nullptr) {
            continue;
        }
        for (testhand* button : door->gameObject().GetComponentsInChildren<testhand>(true)) {
            button->door = nullptr;
            button->key = true;
        }
        RoomEventFrame::OpenIfClosed(*door);
    }
}

void room2sl::PlaceVYR049()
{
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* original = registry != nullptr ? registry->GetObject(VYR049Template) : nullptr;
    const Transform* spawn = vyr049spawnPoint.Get();
    if (original == nullptr || spawn == nullptr) {
        Log::Warning("room2sl: no VYR-049 template or spawn point; the room stays empty");
        return;
    }
    GameObject& placed = scenes().Instantiate(*original, spawn->position(), IdentityRotation());
    placed.SetName(StripClone(placed.name()));
    vyr049 = placed.GetComponent<VYR049AI>();
    VYR049AI* entity = vyr049.Get();
    if (entity == nullptr) {
        return;
    }
    // Its voice stays silent in this room: the arrival line and later ones play at volume 0.
    if (AudioSource* voice = entity->voice.Get()) {
        voice->volume = 0.0F;
    }
    Hold(*entity, 0);
}

void room2sl::Hold(VYR049AI& entity, int leg)
{
    entity.canMove = false;
    // A leg with no move point leaves the waypoint as it was; if that is empty, the next wait
    // counts it as an arrival.
    if (leg < static_cast<int>(vyr049MovePoint.size())) {
        entity.waypoint = vyr049MovePoint[static_cast<std::size_t>(leg)];
    }
}

void room2sl::WriteState(int state)
{
    if (LevelObject* level = lo.Get()) {
        level->EventState = state;
    }
}

void room2sl::EndIfTheLockdownIsLifted()
{
    if (!LockdownInForce()) {
        scenes().Destroy(gameObject());
    }
}

} // namespace facility
