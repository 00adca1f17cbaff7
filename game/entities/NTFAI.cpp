/*
 * Drives a squad member by repeating timed calls and a per-frame update. The timed calls choose
 * patrol points, check arrival and open doors; Update drags a contained entity, calls the squad to
 * a sighted one and looks for the entity and the player. The shared state is current, the target
 * being walked to, and checking, which blocks a new choice while a walk is under way. Members also
 * write each other's fields through the list ntf, which StartInv must fill first.
 */
#include "game/entities/NTFAI.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "game/entities/EntitySounds.hpp"
#include "game/entities/SquadDoors.hpp"
#include "game/entities/SquadSight.hpp"
#include "game/machinery/TimeDisabler.hpp"

namespace facility {

namespace {

// Used twice in a row: Start waits this long before StartInv, which waits as long again before its
// own call of Check.
constexpr double FirstLook = 5.0;
constexpr double ShotGap = 0.1;
constexpr int ContainOdds = 15;
constexpr int ContainDraw = 5;
constexpr int JoinOdds = 10;
// A draw of 6 or more makes a nearby member come along; a draw of 5 or less leaves it on its own
// way.
constexpr int JoinFrom = 6;
constexpr float CarryHeight = 1.5F;

} // namespace

const ComponentType& NTFAI::StaticType()
{
    // The timed calls in Start and StartInv find their methods by these names; a name that is not
    // registered would schedule nothing.
    static const ComponentType type = ComponentType::Define<NTFAI>("NTFAI")
                                          .Method("StartInv", &NTFAI::StartInv)
                                          .Method("Check", &NTFAI::Check)
                                          .Method("WT", &NTFAI::WT)
                                          .Method("Restart", &NTFAI::Restart)
                                          .Method("CheckDoors", &NTFAI::CheckDoors);
    return type;
}

void NTFAI::VisitFields(FieldVisitor& fields)
{
    fields.Field("walk", walk);
    fields.Field("stay", stay);
    fields.Field("shootSource", shootSource);
    fields.Field("voiceSource", voiceSource);
    fields.Field("waypoints", waypoints);
    fields.Field("ntf", ntf);
    fields.Field("current", current);
    fields.Field("checking", checking);
    fields.Field("rayDetect", rayDetect);
    fields.Field("moveto173", moveto173);
    fields.Field("VYR173Detected", VYR173Detected);
    fields.Field("VYR173OnMe", VYR173OnMe);
    fields.Field("VYR173Captured", VYR173Captured);
    fields.Field("PlayerDetected", PlayerDetected);
    fields.Field("VYR173", VYR173);
    fields.Field("Player", Player);
    fields.Field("cam", cam);
    fields.Field("agent", agent);
}

void NTFAI::Start()
{
    if (!agent) {
        agent = gameObject().GetComponent<NavMeshAgent>();
    }
    if (!cam) {
        cam = gameObject().GetComponentInChildren<Camera>(true);
    }
    Invoke("StartInv", FirstLook);
}

void NTFAI::StartInv()
{
    // The list includes this member itself, so loops meant for the others have to skip it.
    ntf.clear();
    for (NTFAI* member : scenes().FindObjectsOfType<NTFAI>(true)) {
        ntf.emplace_back(member);
    }
    VYR173 = scenes().FindWithTag("vyr173");
    Player = scenes().FindWithTag("Player");
    InvokeRepeating("Restart", 1.0, 10.0);
    InvokeRepeating("WT", 1.0, 1.0);
    InvokeRepeating("CheckDoors", 1.0, 5.0);
    Invoke("Check", FirstLook);
}

void NTFAI::CheckDoors() { OpenSquadDoors(scenes(), transform().position(), {.reach = DoorReach}, siren); }

// A point just reached goes out of use for 30 s; the next one is the nearest still in use, so the member walks
// on instead of choosing the point it stands on again.
void NTFAI::Check()
{
    // Two points must be in use, so that one is still left to walk to after the reached one is
    // retired below.
    if (checking || scenes().FindGameObjectsWithTag(TimeDisabler::PointTag).size() < 2) {
        return;
    }
    if (GameObject* reached = current.Get();
        reached != nullptr && Distance(reached->transform().position(), transform().position()) <= Reached) {
        // The timer is added to the point on first use and started again on later visits. This
        // comes before the search below, so that the search no longer finds the point.
        TimeDisabler* disabler = reached->GetComponent<TimeDisabler>();
        (disabler != nullptr ? *disabler : reached->AddComponent<TimeDisabler>()).StartTimer();
        current = {};
    }
    waypoints.clear();
    GameObject* nearest = nullptr;
    float nearestDistance = 0.0F;
    for (GameObject* point : scenes().FindGameObjectsWithTag(TimeDisabler::PointTag)) {
        waypoints.emplace_back(point);
        const float away = Distance(point->transform().position(), transform().position());
        // The strict comparison keeps the first of two equally near points.
        if (nearest == nullptr || away < nearestDistance) {
            nearest = point;
            nearestDistance = away;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    current = *nearest;
    Log::Info(nearest->name());
    for (const Handle<NTFAI>& handle : ntf) {
        NTFAI* member = handle.Get();
        if (member == nullptr || member == this ||
            Distance(member->transform().position(), transform().position()) > JoinReach) {
            continue;
        }
        if (Random::Range(0, JoinOdds) >= JoinFrom) {
            member->current = current;
            member->Walk();
        }
    }
    // A point already within reach leaves checking false, so the next WT can retire it and choose
    // another.
    if (Distance(nearest->transform().position(), transform().position()) > Reached) {
        Walk();
        checking = true;
    }
}

void NTFAI::Walk()
{
    const GameObject* target = current.Get();
    NavMeshAgent* navigation = agent.Get();
    if (target != nullptr && navigation != nullptr) {
        navigation->SetDestination(target->transform().position());
    }
}

void NTFAI::WT()
{
    const GameObject* target = current.Get();
    if (target == nullptr) {
        return;
    }
    if (Distance(target->transform().position(), transform().position()) > Reached) {
        Walk();
        return;
    }
    // Check returns at once while checking is set, so the flag is cleared first. current is kept,
    // because Check needs it to retire the point just reached.
    checking = false;
    Check();
}

void NTFAI::Restart()
{
    // Unlike WT, this drops current before Check, so the point is not retired and the nearest one
    // is chosen afresh. A member that cannot get to its point is thus given a new choice.
    current = {};
    checking = false;
    Check();
}

void NTFAI::Update()
{
    // Look comes last, so a sighting it records is acted on by CallTheSquad in the next frame.
    Carry();
    CallTheSquad();
    Look();
}

void NTFAI::Carry()
{
    GameObject* entity = VYR173.Get();
    if (!VYR173OnMe || entity == nullptr) {
        return;
    }
    Transform& carried = entity->transform();
    const Vector3 me = transform().position();
    // Within CarryGap the entity is left where it is; beyond it, it is drawn towards a spot 1.5
    // above this member's position, at a speed independent of the frame rate.
    if (Distance(carried.position(), me) <= CarryGap) {
        return;
    }
    carried.SetPosition(
        MoveTowards(carried.position(), me + Vector3(0.0F, CarryHeight, 0.0F), CarrySpeed * time().deltaTime()));
    // The target is at the entity's own height, so it turns without tilting.
    carried.LookAt(Vector3(me.x, carried.position().y, me.z));
}

void NTFAI::CallTheSquad()
{
    GameObject* entity = VYR173.Get();
    if (!rayDetect || PlayerDetected || !VYR173Detected || moveto173 || VYR173Captured || entity == nullptr) {
        return;
    }
    Say(VYR173DetectedClip);
    for (const Handle<NTFAI>& handle : ntf) {
        NTFAI* member = handle.Get();
        if (member == nullptr || member == this) {
            continue;
        }
        // With moveto173 set, the other members do not make the call themselves; only the caller
        // runs Blinking, and so only it draws for containment.
        member->moveto173 = true;
        member->current = *entity;
        member->Walk();
    }
    moveto173 = true;
    current = *entity;
    Walk();
    StartCoroutine(Blinking());
    rayDetect = false;
}

void NTFAI::Look()
{
    const GameObject* entity = VYR173.Get();
    const GameObject* seen = entity != nullptr ? FirstHit(entity->transform().position() + SquadChest) : nullptr;
    if (seen == nullptr) {
        return;
    }
    // Contain renames the entity, so once contained it no longer counts as a sighting, and the
    // search goes on to the player.
    if (seen->CompareTag("vyr173") && seen->name() != CapturedName) {
        VYR173Detected = true;
        rayDetect = true;
        return;
    }
    LookForPlayer();
}

void NTFAI::LookForPlayer()
{
    const GameObject* target = Player.Get();
    const GameObject* seen = target != nullptr ? FirstHit(target->transform().position()) : nullptr;
    if (seen == nullptr) {
        return;
    }
    if (seen->CompareTag("Player")) {
        Camera* view = cam.Get();
        MeshRenderer* body = target->GetComponentInChildren<MeshRenderer>();
        // An already detected player ends the method here, so Fire is not started again each
        // frame.
        if (view == nullptr || PlayerDetected ||
            Distance(target->transform().position(), transform().position()) > SightRange) {
            return;
        }
        view->SetEnabled(true);
        // A player without a mesh renderer skips the frustum test and counts as in view.
        if (body != nullptr && !TestPlanesAABB(view->CalculateFrustumPlanes(), body->bounds())) {
            return;
        }
        const Vector3 at = target->transform().position();
        transform().LookAt(Vector3(at.x, transform().position().y, at.z));
        if (NavMeshAgent* navigation = agent.Get()) {
            navigation->SetIsStopped(true);
        }
        // Set before Fire starts, because its loop runs only while this flag holds.
        PlayerDetected = true;
        StartCoroutine(Fire());
        return;
    }
    if (NavMeshAgent* navigation = agent.Get()) {
        navigation->SetIsStopped(false);
    }
    if (Camera* view = cam.Get()) {
        view->SetEnabled(false);
    }
    // This also ends a running Fire at its next pass, at most about 0.1 s later.
    PlayerDetected = false;
    current = {};
    checking = false;
    Check();
}

Routine NTFAI::Blinking()
{
    while (true) {
        co_await WaitSeconds(Random::Range(1.0F, 5.0F));
        // One value of the draw contains the entity: 5 ends the routine, while 7, for example,
        // says the blink line and waits another 1 to 5 s.
        if (Random::Range(0, ContainOdds) == ContainDraw) {
            Contain();
            co_return;
        }
        Say(Blink);
    }
}

// Only a name change marks the entity as contained: it stays free to move while it is dragged along.
void NTFAI::Contain()
{
    Say(VYR173CapturedClip);
    VYR173OnMe = true;
    for (const Handle<NTFAI>& handle : ntf) {
        if (NTFAI* member = handle.Get()) {
            // Set on every listed member, since this flag keeps each of them from calling the
            // squad again.
            member->VYR173Captured = true;
        }
    }
    VYR173Captured = true;
    if (GameObject* entity = VYR173.Get()) {
        entity->SetName(CapturedName);
    }
    for (const Handle<NTFAI>& handle : ntf) {
        NTFAI* member = handle.Get();
        if (member == nullptr || member == this) {
            continue;
        }
        // current still points at the entity. Left in place, Check could treat it as a reached
        // patrol point, and with checking still set Check would return without choosing one.
        member->current = {};
        member->moveto173 = false;
        member->checking = false;
        member->Check();
    }
    current = {};
    VYR173Detected = false;
    rayDetect = false;
    checking = false;
    Check();
}

// The shots only make noise: this member never hurts the player.
Routine NTFAI::Fire()
{
    while (PlayerDetected) {
        if (AudioSource* gun = shootSource.Get()) {
            gun->Play();
        }
        const GameObject* target = Player.Get();
        // A player who is gone or out of range ends the firing here, and the member picks a patrol
        // point again.
        if (target == nullptr || Distance(target->transform().position(), transform().position()) > SightRange) {
            current = {};
            checking = false;
            Check();
            PlayerDetected = false;
            co_return;
        }
        co_await WaitSeconds(ShotGap);
    }
}

void NTFAI::Say(const Handle<AudioClip>& clip) { PlayAsClip(voiceSource.Get(), clip); }

const GameObject* NTFAI::FirstHit(const Vector3& target) const
{
    return FirstHitFromChest(scenes(), transform().position(), target);
}

} // namespace facility
