/*
 * Runs an elevator between two floors as a timed teleport. A call from `Call` or `SquadCall` sets
 * `opened` and starts `tripTimer`; `Update` then feeds the current floor's door and point to
 * `Step`, which shuts the departure door, counts down, moves the player and the squad, opens the
 * arrival door and flips `floor`. The trigger callbacks record who is inside, and a trip carries
 * whoever is recorded when it ends. The lower floor is found by name some time after the start and
 * attached to this object. On one named elevator an angered entity can replace the trip with a
 * scripted slam, after which `Update` does nothing more.
 */
#include "game/machinery/Elevator.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/ElevatorSlamEntity.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/ScreenShake.hpp"

namespace facility {

namespace {

constexpr double LookupSeconds = 3.0;
constexpr double SquadCallSeconds = 2.0;
constexpr double RestoreSeconds = 0.5;
constexpr std::size_t SquadToCall = 2;
constexpr float HumShake = 1.0F;

void PlayOn(const GameObject& player, const Handle<AudioClip>& clip)
{
    if (AudioSource* source = player.GetComponent<AudioSource>(); source != nullptr && clip) {
        source->PlayOneShot(clip);
    }
}

// A scripted use that moves the door to `open`; the lock of the last use is lifted first.
void MoveDoor(DoorScript* door, bool open)
{
    // `UseDoor` toggles, so a door already in the wanted state has to be left alone: using it
    // would move it the other way.
    if (door == nullptr || door->opened == open) {
        return;
    }
    door->en = true;
    door->UseDoor(true, false);
}

// Gives the first match in hierarchy order, so with duplicate names the later objects are ignored.
GameObject* FindByName(const SceneManager& scenes, const std::string& name)
{
    for (GameObject* object : scenes.ObjectsInHierarchyOrder()) {
        if (object->name() == name) {
            return object;
        }
    }
    return nullptr;
}

} // namespace

// `Invoke` takes a method by its name, so the strings here have to match the ones passed to it
// below.
const ComponentType& Elevator::StaticType()
{
    static const ComponentType type = ComponentType::Define<Elevator>("Elevator")
                                          .Method("FindLowerFloor", &Elevator::FindLowerFloor)
                                          .Method("SquadCall", &Elevator::SquadCall)
                                          .Method("FloorFromPlayer", &Elevator::FloorFromPlayer)
                                          .Method("SetFloor", &Elevator::SetFloor)
                                          .Method("VYR096GateElevatorTrigger", &Elevator::VYR096GateElevatorTrigger);
    return type;
}

// Two keys differ from their members: "time" is the flag `tripRunning`, not a duration, and "i" is
// `floor`. Whatever looks a field up by key depends on these strings, so renaming a member must
// leave its key alone.
void Elevator::VisitFields(FieldVisitor& fields)
{
    fields.Field("checkpoint", checkpoint);
    fields.Field("needTeleportNTF", needTeleportNTF);
    fields.Field("p1", p1);
    fields.Field("door1", door1);
    fields.Field("door2", door2);
    fields.Field("point1", point1);
    fields.Field("point2", point2);
    fields.Field("time", tripRunning);
    fields.Field("timer", tripTimer);
    fields.Field("opened", opened);
    fields.Field("i", floor);
    fields.Field("Player", Player);
    fields.Field("NTF", NTF);
    fields.Field("played", played);
    fields.Field("moving", moving);
    fields.Field("mt", mt);
    fields.Field("mtCollider", mtCollider);
    fields.Field("vyr096SpawnPoint", vyr096SpawnPoint);
    fields.Field("vyr096Spawned", vyr096Spawned);
}

void Elevator::Call()
{
    // A positive timer means a trip is under way. Arrival leaves it at zero or below, which lets
    // the next call through.
    if (tripTimer > 0.0F) {
        return;
    }
    opened = true;
    tripTimer = TripSeconds;
    // Re-arms the hum, which sounds at most once per trip.
    played = false;
    tripRunning = true;
}

// Set-up

void Elevator::Start()
{
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        moving = sounds->ElevatorMoveSFX;
    }
    if (checkpoint) {
        door1 = nullptr;
        door2 = nullptr;
        point1 = nullptr;
        point2 = nullptr;
        Invoke("FindLowerFloor", LookupSeconds);
    }
    Invoke("FindLowerFloor", LookupSeconds);
    played = true;
}

void Elevator::FindLowerFloor()
{
    // Once `point2` is known the lookup is done, so the repeated calls from `Start` and `Step` do
    // not attach the lower floor again.
    if (!mt || point2) {
        return;
    }
    GameObject* lower = FindByName(scenes(), LowerFloorPrefix + p1);
    if (lower == nullptr) {
        return;
    }
    if (DoorScript* door = lower->GetComponentInChildren<DoorScript>(true)) {
        door2 = door;
        door->elev = gameObject();
    }
    Transform* anchor = nullptr;
    for (Transform* child : lower->transform().children()) {
        if (child->gameObject().name() == "2") {
            anchor = child;
            break;
        }
    }
    point2 = anchor;
    lower->transform().SetParent(&transform(), true);
    if (anchor == nullptr) {
        return;
    }
    // The anchor must hang directly under the elevator before `localPosition` is read. As a child
    // of the lower floor it would give an offset from that object, and the rider volume would be
    // centred in the wrong place.
    anchor->SetParent(&transform(), true);
    if (BoxCollider* volume = mtCollider.Get()) {
        volume->SetCenter(anchor->localPosition());
    }
}

// Every frame

void Elevator::Update()
{
    // The slam takes the elevator out of service: no hum, countdown or arrival runs after it.
    if (vyr096Spawned) {
        return;
    }
    Hum();
    if (floor == 1) {
        Step(door1.Get(), point1.Get(), door2.Get(), point2.Get());
    } else {
        Step(door2.Get(), point2.Get(), door1.Get(), point1.Get());
    }
}

void Elevator::Hum()
{
    // `played` stays false while nobody is aboard, so a player who steps in late in the trip still
    // gets the sound and the shake.
    GameObject* player = Player.Get();
    if (!tripRunning || played || tripTimer > HumFrom || player == nullptr) {
        return;
    }
    PlayOn(*player, moving);
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->shakeWithOutTime = true;
        shake->shakeAmount = HumShake;
    }
    played = true;
}

void Elevator::Step(DoorScript* departureDoor, const Transform* departure, DoorScript* arrivalDoor,
                    const Transform* arrival)
{
    if (opened) {
        // Tested before the departure door moves, because the slam closes `door1` itself. It can
        // replace a trip from floor 1, not one from floor 2.
        if (floor == 1 && SlamsInstead()) {
            vyr096Spawned = true;
            VYR096GateElevatorTrigger();
            return;
        }
        MoveDoor(departureDoor, false);
        tripRunning = true;
        // `opened` is a one-time request: clearing it keeps the following frames from closing the
        // door again while the timer runs.
        opened = false;
    }
    if (!tripRunning) {
        return;
    }
    tripTimer -= time().deltaTime();
    if (tripTimer > 0.0F) {
        return;
    }
    if (GameObject* player = Player.Get()) {
        // A last attempt if the lower floor was not found earlier. `arrival` and `arrivalDoor`
        // were read before the lookup, so both are fetched again.
        if (floor == 1 && !point2) {
            FindLowerFloor();
            arrival = point2.Get();
            arrivalDoor = door2.Get();
        }
        MovePlayer(*player, departure, arrival);
    }
    // Door, squad and floor change even with no player aboard, so an empty elevator still
    // completes its trip.
    MoveDoor(arrivalDoor, true);
    WarpSquad(arrival);
    tripRunning = false;
    floor = floor == 1 ? 2 : 1;
}

void Elevator::MovePlayer(GameObject& player, const Transform* departure, const Transform* arrival)
{
    // The shake ends before the points are checked, so it stops even when there is nowhere to go.
    // A shake already running by itself keeps its strength.
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->shakeWithOutTime = false;
        if (!shake->isRunning) {
            shake->shakeAmount = 0.0F;
        }
    }
    if (departure == nullptr || arrival == nullptr) {
        return;
    }
    // Keeps the rider's place in the cabin: a player at (11, 0, 5) with departure at (10, 0, 5)
    // and arrival at (10, -50, 5) lands at (11, -50, 5). Farther away than `MaxOffset`, the player
    // is put on the arrival point itself.
    Vector3 offset = player.transform().position() - departure->position();
    if (Distance(player.transform().position(), departure->position()) > MaxOffset) {
        offset = Vec3::zero;
    }
    player.transform().SetPosition(arrival->position() + offset);
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        PlayOn(player, sounds->ElevatorBeepSFX);
    }
    if (DoorActivation* activation = player.GetComponent<DoorActivation>()) {
        activation->Check();
    }
}

void Elevator::WarpSquad(const Transform* arrival)
{
    if (!needTeleportNTF || NTF.empty() || arrival == nullptr) {
        return;
    }
    // Members get no offset: each is warped to the arrival point, and entries without an object or
    // agent are skipped.
    for (const Handle<GameObject>& member : NTF) {
        const GameObject* agentObject = member.Get();
        if (NavMeshAgent* agent = agentObject != nullptr ? agentObject->GetComponent<NavMeshAgent>() : nullptr) {
            agent->Warp(arrival->position());
        }
    }
    // Both doors stop blocking navigation, so the squad's agents can path through them after the
    // warp.
    for (const Handle<DoorScript>& door : {door1, door2}) {
        const DoorScript* leaf = door.Get();
        if (NavMeshObstacle* obstacle = leaf != nullptr ? leaf->obstacle.Get() : nullptr) {
            obstacle->SetEnabled(false);
        }
    }
}

// Riders

void Elevator::OnTriggerEnter(Collider& other)
{
    GameObject& rider = other.gameObject();
    if (rider.CompareTag("Player")) {
        Player = rider;
        return;
    }
    if (!rider.CompareTag("MTF1")) {
        return;
    }
    // A member that enters again without having left must not count twice towards the call.
    const bool known =
        std::any_of(NTF.begin(), NTF.end(), [&](const Handle<GameObject>& m) { return m.Get() == &rider; });
    if (known) {
        return;
    }
    NTF.emplace_back(rider);
    // The count must exceed 2, so the third member schedules the call. A fourth schedules another,
    // which `SquadCall` drops if the trip has begun.
    if (NTF.size() > SquadToCall) {
        Invoke("SquadCall", SquadCallSeconds);
    }
}

// Sets `Player` again while the player is still inside, should the handle have been cleared in the
// meantime.
void Elevator::OnTriggerStay(Collider& other)
{
    if (other.gameObject().CompareTag("Player")) {
        Player = other.gameObject();
    }
}

void Elevator::OnTriggerExit(Collider& other)
{
    GameObject& rider = other.gameObject();
    if (rider.CompareTag("Player")) {
        // Without this, a player who walked out before arrival would still be teleported.
        Player = nullptr;
        return;
    }
    if (rider.CompareTag("MTF1")) {
        std::erase_if(NTF, [&](const Handle<GameObject>& m) { return m.Get() == &rider; });
    }
}

void Elevator::SquadCall()
{
    if (tripTimer <= 0.0F) {
        played = false;
        opened = true;
        tripTimer = TripSeconds;
        tripRunning = true;
    }
}

// After a restore

void Elevator::SetFloor() { Invoke("FloorFromPlayer", RestoreSeconds); }

// Works out the floor from where the player stands, because the trigger may not have recorded a
// rider yet. If a point or the player is absent, or both points are beyond `RestoreReach`, the
// floor and doors stay as they are.
void Elevator::FloorFromPlayer()
{
    const Transform* first = point1.Get();
    const Transform* second = point2.Get();
    const GameObject* player = FindLocalPlayer(scenes());
    if (first == nullptr || second == nullptr || player == nullptr) {
        return;
    }
    const Vector3 at = player->transform().position();
    const float toFirst = Distance(at, first->position());
    const float toSecond = Distance(at, second->position());
    if (std::min(toFirst, toSecond) > RestoreReach) {
        return;
    }
    // The nearer point wins and a tie gives floor 1: distances of 3 and 40 open `door1` and close
    // `door2`.
    floor = toFirst <= toSecond ? 1 : 2;
    MoveDoor(floor == 1 ? door1.Get() : door2.Get(), true);
    MoveDoor(floor == 1 ? door2.Get() : door1.Get(), false);
}

// The slam event

bool Elevator::SlamsInstead() const
{
    // The name is compared first, which spares the other elevators a scene search.
    if (p1 != SlamName) {
        return false;
    }
    const auto entities = scenes().FindObjectsOfType<ElevatorSlamEntity>();
    return std::any_of(entities.begin(), entities.end(), [](const ElevatorSlamEntity* e) { return e->IsAngered(); });
}

void Elevator::VYR096GateElevatorTrigger()
{
    if (DoorScript* door = door1.Get()) {
        // Detaches the buttons from the door, so that they no longer refer to it while the slam
        // plays.
        for (testhand* button : door->gameObject().GetComponentsInChildren<testhand>(true)) {
            button->door = nullptr;
        }
        MoveDoor(door, false);
    }
    for (ElevatorSlamEntity* entity : scenes().FindObjectsOfType<ElevatorSlamEntity>()) {
        if (entity->HasAngeredClip()) {
            if (const Transform* spot = vyr096SpawnPoint.Get()) {
                entity->WaitAtElevator(spot->position());
            }
            // One entity is enough: the first with an angered clip ends the search, even when
            // there is no spawn point to send it to.
            break;
        }
    }
    StartCoroutine(Slam());
}

// Counted from the trigger, the sound comes at 1.5 s, the hard shake at 2.5 s, the weaker ones at
// 4.5 s and 5.8 s, and `door1` opens at 6.5 s. The shaker is looked up anew after each wait, since
// a pointer kept across a wait could outlive its object.
Routine Elevator::Slam()
{
    constexpr float HardShake = 10.0F;
    constexpr float Shake = 4.0F;
    constexpr float ShakeSeconds = 1.0F;
    co_await WaitSeconds(1.5F);
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        DoorNeighbours::PlayerOneShot(scenes(), LoadFiles::GetClip(sounds->VYR096, "ElevatorSlam"));
    }
    co_await WaitSeconds(1.0F);
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(HardShake, ShakeSeconds);
    }
    co_await WaitSeconds(2.0F);
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(Shake, ShakeSeconds);
    }
    co_await WaitSeconds(1.3F);
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(Shake, ShakeSeconds);
    }
    co_await WaitSeconds(0.7F);
    MoveDoor(door1.Get(), true);
}

} // namespace facility
