/*
 * Runs one squad member from timers, a per-frame turn and coroutines. NTFUpdate decides where it
 * walks, while PlayerDetect looks for the VYR-173 entity, zombies and the player, and sets the
 * flags that the other methods act on. Sighting the entity leads through GoToVYR173 and a chain of
 * vyr173wait coroutines to Box, which settles who carries it; sighting a zombie or the player
 * leads to the shoot loop. The paths share waypoint, rotatingTimes, the detection flags and the
 * agent's stopped state, so a change to one of these reaches several of them. Start has to fill
 * the handles before the timers use them.
 */
#include "game/entities/NTFAI_improved.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/EntitySounds.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/entities/SquadDoors.hpp"
#include "game/entities/SquadSight.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/Zombie049AI.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr const char* WalkClip = "walk";
constexpr const char* IdleClip = "idle";
// Cross-fade length for both the walk and the idle clip.
constexpr float FadeSeconds = 1.5F;
constexpr float WalkPace = 1.5F;
constexpr float RunPace = 4.0F;
constexpr float WaypointReach = 1.5F;
// A target this far away or farther is given up by Move instead of walked to.
constexpr float WaypointFar = 300.0F;
constexpr float FleeNearest = 10.0F;
constexpr float FleeFarthest = 75.0F;
// Has to stay below BoxingReach (6): the agent halts 3 away from the entity, and NTFUpdate starts
// the waits only when closer than 6.
constexpr float BoxStoppingDistance = 3.0F;
constexpr double BlinkWaitLeast = 5.0;
constexpr double BlinkWaitMost = 8.0;
// With ShotsPerZombie at 11, a zombie dies about 1.1 seconds after firing at it begins.
constexpr double ShotGap = 0.1;
constexpr double ZombieAim = 5.0;
// Divided by the distance to give the first argument of Health::Shoot: 1.0 at 5 units, 0.5 at 10,
// about 0.33 at 15.
constexpr float HitOdds = 5.0F;
// The wide span makes equal draws unlikely. Box compares with a strict less-than, so two members
// with the same draw would both keep their claim.
constexpr int RandomLeast = 1;
constexpr int RandomBound = 999999999;
constexpr float ZombieTurn = 3.0F;
constexpr float LookTurn = 5.0F;
constexpr const char* ZombieName = "vyr0492";
constexpr const char* ZombieSpotted = "Player0492_1";
constexpr const char* ZombieDown = "Player0492_2";

// Falls back to the key itself when no language object exists, so a death message is still passed
// on.
std::string Text(std::string_view key)
{
    GameLanguage* language = GameLanguage::l.Get();
    return language != nullptr ? (*language)[key] : std::string(key);
}

Bounds ControllerBounds(const CharacterController& body)
{
    const Vector3 centre = body.transform().TransformPoint(body.center());
    const float across = body.radius() * 2.0F;
    return {centre, Vector3(across, std::max(body.height(), across), across)};
}

} // namespace

const ComponentType& NTFAI_improved::StaticType()
{
    // Start and SeeZombies pass these same strings to InvokeRepeating and Invoke, so renaming a
    // method means changing both places together.
    static const ComponentType type = ComponentType::Define<NTFAI_improved>("NTFAI_improved")
                                          .Method("NTFUpdate", &NTFAI_improved::NTFUpdate)
                                          .Method("PlayerDetect", &NTFAI_improved::PlayerDetect)
                                          .Method("DoorUpdate", &NTFAI_improved::DoorUpdate)
                                          .Method("PlayerFix", &NTFAI_improved::PlayerFix)
                                          .Method("VYR0492StartShoot", &NTFAI_improved::VYR0492StartShoot)
                                          .Method("VYR173Captured", &NTFAI_improved::VYR173Captured);
    return type;
}

// Blink, siren, shootClip and targetTerminated are left out because Start fills them again from
// the selected content. A new field that has to outlast the object needs a line here.
void NTFAI_improved::VisitFields(FieldVisitor& fields)
{
    fields.Field("number", number);
    fields.Field("shootSource", shootSource);
    fields.Field("voiceSource", voiceSource);
    fields.Field("waypoints", waypoints);
    fields.Field("waypoint", waypoint);
    fields.Field("player", player);
    fields.Field("secondPoint", secondPoint);
    fields.Field("vyr173", vyr173);
    fields.Field("playerDetected", playerDetected);
    fields.Field("vyr173Detected", vyr173Detected);
    fields.Field("vyr173OnMe", vyr173OnMe);
    fields.Field("vyr173Captured", vyr173Captured);
    fields.Field("shooting", shooting);
    fields.Field("ntf", ntf);
    fields.Field("agent", agent);
    fields.Field("cam", cam);
    fields.Field("anim", anim);
    fields.Field("flash", flash);
    fields.Field("myRandom", myRandom);
    fields.Field("times", times);
    fields.Field("needTimes", needTimes);
    fields.Field("rotatingTimes", rotatingTimes);
    fields.Field("toLook", toLook);
    fields.Field("zombiesDetected", zombiesDetected);
    fields.Field("currentZombie", currentZombie);
    fields.Field("zombTimes", zombTimes);
}

void NTFAI_improved::Start()
{
    // A still body, so the trigger volumes it walks into report it.
    if (gameObject().GetComponent<Rigidbody>() == nullptr) {
        auto& body = gameObject().AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
    }
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        const GameModSounds& sounds = content->SelectedMod.sounds;
        Blink = sounds.mtfBlinkingSFX;
        siren = sounds.LockRoomSiren;
        shootClip = sounds.GunshotSFX;
        targetTerminated = sounds.mtfTargetTerminatedSFX;
    }
    // The three lookups only fill handles that are still empty, so a value that was already set
    // wins over the search.
    if (!agent) {
        agent = gameObject().GetComponent<NavMeshAgent>();
    }
    if (!anim) {
        anim = gameObject().GetComponentInChildren<Animation>(true);
    }
    if (!cam) {
        cam = gameObject().GetComponentInChildren<Camera>(true);
    }
    // Drawn once per member and kept; Box compares these numbers to settle which claims on the
    // entity survive.
    myRandom = Random::Range(RandomLeast, RandomBound);
    FindScene();
    // The two-second step here is also the pace of looking around and of starting blink waits.
    // PlayerDetect runs four times as often, so a flag it sets is usually acted on at a later
    // NTFUpdate.
    InvokeRepeating("NTFUpdate", 1.0, 2.0);
    InvokeRepeating("PlayerDetect", 1.0, 0.5);
    // At PatrolSpeed a member covers 14 units between two door checks, less than the 16 units of
    // path that DoorReach spans on both sides, so a door on a straight walk is met by at least one
    // check.
    InvokeRepeating("DoorUpdate", 1.0, 4.0);
    InvokeRepeating("PlayerFix", 10.0, 10.0);
}

// Takes a snapshot of the squad and the targets. The squad list includes this member, and its
// handles can go empty later, which is why Box tests each one.
void NTFAI_improved::FindScene()
{
    ntf.clear();
    for (NTFAI_improved* member : scenes().FindObjectsOfType<NTFAI_improved>(true)) {
        ntf.emplace_back(member);
    }
    player = scenes().FindWithTag("Player");
    if (GameObject* point = scenes().FindWithTag("SecondPlayerPoint")) {
        secondPoint = point->transform();
    }
    vyr173 = scenes().FindWithTag("vyr173");
}

// Sends the agent to the present position of waypoint. A moving target is followed only because
// Patrol calls this again on each tick.
void NTFAI_improved::Move()
{
    const GameObject* target = waypoint.Get();
    NavMeshAgent* navigation = agent.Get();
    if (target == nullptr) {
        return;
    }
    if (navigation != nullptr) {
        navigation->SetSpeed(PatrolSpeed);
    }
    if (Animation* body = anim.Get(); body != nullptr && !body->IsPlaying(WalkClip)) {
        if (AnimationState* walk = (*body)[WalkClip]) {
            walk->speed = WalkPace;
        }
        body->CrossFade(WalkClip, FadeSeconds);
    }
    if (Distance(target->transform().position(), transform().position()) < WaypointFar) {
        if (navigation != nullptr) {
            navigation->SetDestination(target->transform().position());
        }
        return;
    }
    // Dropping the marker and clearing waypoint makes the next Patrol pick a new target. The
    // comparison needs the target pointer, so the erase comes before the clearing.
    std::erase_if(waypoints, [target](const Handle<NTFWayPoint>& point) {
        return point.Get() != nullptr && &point->gameObject() == target;
    });
    waypoint = {};
}

void NTFAI_improved::NTFUpdate()
{
    // Looking around comes first, so a member that spots the entity in the middle of it starts the
    // blink waits only after the turns are done.
    if (rotatingTimes >= 1) {
        LookAround();
        return;
    }
    if (vyr173Detected) {
        const GameObject* target = waypoint.Get();
        if (target != nullptr && Distance(target->transform().position(), transform().position()) < BoxingReach) {
            // Every tick within reach starts one more wait, so several chains can run side by side
            // and all of them raise the same times counter.
            StartCoroutine(
                vyr173wait(Random::Range(static_cast<float>(BlinkWaitLeast), static_cast<float>(BlinkWaitMost))));
        }
        return;
    }
    Patrol();
}

// Each call picks one direction for Update to turn to. Started at 1, the counter gives four
// directions, two seconds apart; the fifth call finds 5, frees the agent and resets it to 0.
void NTFAI_improved::LookAround()
{
    if (rotatingTimes >= 5) {
        StopAgent(false);
        rotatingTimes = 0;
        return;
    }
    Fade(IdleClip);
    StopAgent(true);
    const int a = Random::Range(5, 10);
    const int b = Random::Range(5, 10);
    // The integer Range leaves out its upper bound, as the indexing by size further down relies
    // on, so s and t are -1, 0 or 1. For example a = 7, s = -1, b = 5, t = 0 gives (-7, 0, 0).
    const int s = Random::Range(-1, 2);
    const int t = Random::Range(-1, 2);
    toLook = Vector3(static_cast<float>(a * s), 0.0F, static_cast<float>(b * t));
    // Both signs come out 0 in one of nine draws, and a zero vector gives no direction to turn to.
    if (toLook == Vec3::zero) {
        toLook = Vec3::forward;
    }
    ++rotatingTimes;
}

void NTFAI_improved::Patrol()
{
    // A one in ten chance. The member still moves on this tick; the turning starts with the next
    // NTFUpdate.
    if (Random::Range(0, 10) == 1) {
        rotatingTimes = 1;
    }
    if (const GameObject* target = waypoint.Get();
        target != nullptr && Distance(target->transform().position(), transform().position()) <= WaypointReach) {
        // The target may be the player, set by ShotAtPlayer, so the marker component can be
        // absent.
        if (NTFWayPoint* point = target->GetComponent<NTFWayPoint>()) {
            point->Stop();
        }
        waypoint = {};
        rotatingTimes = 1;
        Move();
        return;
    }
    if (!waypoint) {
        // The list is rebuilt from the scene at each choice, so markers that were stopped or freed
        // since the last one are taken into account.
        waypoints.clear();
        const NTFWayPoint* nearest = nullptr;
        float nearestDistance = 0.0F;
        for (NTFWayPoint* point : scenes().FindObjectsOfType<NTFWayPoint>(true)) {
            if (point->stop || point->elevator) {
                continue;
            }
            waypoints.emplace_back(point);
            const float away = Distance(point->transform().position(), transform().position());
            if (nearest == nullptr || away < nearestDistance) {
                nearest = point;
                nearestDistance = away;
            }
        }
        if (nearest != nullptr) {
            waypoint = nearest->gameObject();
        }
    }
    Move();
}

// The order matters: all three checks write the same camera and agent switches, so on one tick the
// player check has the last word over the other two.
void NTFAI_improved::PlayerDetect()
{
    SeeVYR173();
    SeeZombies();
    SeePlayer();
}

void NTFAI_improved::SeeVYR173()
{
    const GameObject* entity = vyr173.Get();
    if (entity == nullptr || vyr173Captured ||
        Distance(entity->transform().position(), transform().position()) > SightRange) {
        return;
    }
    const GameObject* seen = FirstHitObject(entity->transform().position() + SquadChest);
    // A ray that hits nothing leaves the state as it was; only another object in the way ends the
    // approach.
    if (seen == nullptr) {
        return;
    }
    if (!seen->CompareTag("vyr173")) {
        StopAgent(false);
        CameraOn(false);
        vyr173Detected = false;
        return;
    }
    CameraOn(true);
    SkinnedMeshRenderer* figure = entity->GetComponentInChildren<SkinnedMeshRenderer>(true);
    // The test of vyr173Detected keeps GoToVYR173 from setting times back to 0 every half second,
    // which would put the boxing off for as long as the entity is in view.
    if (figure == nullptr || !InView(figure->bounds()) || vyr173Detected) {
        return;
    }
    // Several members can claim the entity this way; Box thins the claims out later.
    vyr173OnMe = true;
    if (VYR173AI* ai = Entity()) {
        ai->canMove = false;
    }
    GoToVYR173();
}

// Dead and destroyed zombies leave the list; each living one within reach and in line of fire may become the
// target, but only while no other is.
void NTFAI_improved::SeeZombies()
{
    std::erase_if(zombiesDetected, [](const Handle<Zombie049AI>& zombie) { return !zombie || zombie->dead; });
    if (const Zombie049AI* target = currentZombie.Get(); target != nullptr && target->dead) {
        currentZombie = {};
    }
    // Works on a copy, so a change to the member list during the loop cannot invalidate the
    // iteration.
    for (const Handle<Zombie049AI>& zombie : std::vector(zombiesDetected)) {
        const Vector3 at = zombie->transform().position();
        if (Distance(at, transform().position()) > ZombieReach) {
            continue;
        }
        const GameObject* seen = FirstHitObject(at + SquadChest);
        // The prefix match also accepts object names with something after "vyr0492". The test of
        // currentZombie keeps a second zombie in the same pass from replacing the target or
        // queueing another start.
        if (seen == nullptr || !seen->name().starts_with(ZombieName) || currentZombie) {
            continue;
        }
        StopAgent(true);
        currentZombie = zombie;
        Fade(IdleClip);
        // Leaves five seconds between spotting and firing, in which Update turns the member. A
        // shoot loop that is already running takes the new target at its next shot instead.
        Invoke("VYR0492StartShoot", ZombieAim);
        if (const LoadFiles* content = LoadFiles::instance.Get()) {
            Say(LoadFiles::GetClip(content->SelectedMod.sounds.mtfVYR049Clips, ZombieSpotted));
        }
    }
}

void NTFAI_improved::SeePlayer()
{
    const GameObject* target = player.Get();
    // Beyond SightRange the flags stay as they are; playerDetected is then cleared by PlayerFix.
    if (Health::notarget || target == nullptr ||
        Distance(target->transform().position(), transform().position()) > SightRange) {
        return;
    }
    const GameObject* seen = FirstHitObject(target->transform().position());
    if (seen == nullptr) {
        return;
    }
    if (!seen->CompareTag("Player")) {
        StopAgent(false);
        CameraOn(false);
        playerDetected = false;
        shooting = false;
        return;
    }
    CameraOn(true);
    const std::optional<Bounds> body = PlayerBounds();
    if (!body || !InView(*body) || playerDetected) {
        return;
    }
    StopAgent(true);
    playerDetected = true;
    // The loop may already be running against a zombie. One loop serves both targets, so a second
    // must not be started beside it.
    if (!shooting) {
        StartShooting();
    }
}

// Resets the count and draws 5 to 9 blink calls that must be made before boxing. Needs vyr173 to
// be set, as it becomes the target of Move.
void NTFAI_improved::GoToVYR173()
{
    times = 0;
    needTimes = Random::Range(5, 10);
    if (NavMeshAgent* navigation = agent.Get()) {
        navigation->SetStoppingDistance(BoxStoppingDistance);
    }
    vyr173Detected = true;
    waypoint = vyr173;
    Move();
}

// Each wait either calls one blink and starts its successor, or goes on to Box when the count is
// full or the detection has been dropped. With needTimes 5 a single chain takes six waits, 30 to
// 48 seconds; extra chains from NTFUpdate shorten that.
Routine NTFAI_improved::vyr173wait(double seconds)
{
    co_await WaitSeconds(seconds);
    if (vyr173Detected && times < needTimes) {
        Say(Blink);
        ++times;
        StartCoroutine(
            vyr173wait(Random::Range(static_cast<float>(BlinkWaitLeast), static_cast<float>(BlinkWaitMost))));
        co_return;
    }
    Box();
}

// Every finishing wait gives up the claims of members that drew less than this one and boxes onto whoever still
// claims the entity, this member last; so the box ends on the last claimant in squad order.
void NTFAI_improved::Box()
{
    for (const Handle<NTFAI_improved>& handle : std::vector(ntf)) {
        NTFAI_improved* member = handle.Get();
        if (member == nullptr) {
            continue;
        }
        // With draws of 10, 20 and 30, all claiming, a Box run by the member with 20 clears the
        // claim of 10 and leaves 30 in place.
        if (member->vyr173OnMe && member != this && member->myRandom < myRandom) {
            member->vyr173OnMe = false;
        }
        member->VYR173Captured();
    }
    // This member is normally in the squad list too, so this is its second call. It hands over the
    // box again but announces nothing, as vyr173Captured is already set.
    VYR173Captured();
}

// Ends the hunt for this member whether or not it carries the box: SeeVYR173 returns early once
// vyr173Captured is set. Only a claimant passes itself to ContBox.
void NTFAI_improved::VYR173Captured()
{
    if (vyr173OnMe) {
        if (VYR173AI* ai = Entity()) {
            ai->ContBox(*this);
        }
        // Has to be tested before the flag is set below; it limits the announcement to a
        // claimant's first capture.
        if (!vyr173Captured) {
            if (NTFAnnouncment* announcer = scenes().FindObjectOfType<NTFAnnouncment>()) {
                announcer->VYR173Captured();
            }
        }
    }
    vyr173Captured = true;
    // Undoes the stopping distance of 3 from GoToVYR173, which would otherwise keep the agent
    // outside the WaypointReach of 1.5, so no marker would count as reached.
    if (NavMeshAgent* navigation = agent.Get()) {
        navigation->SetStoppingDistance(0.0F);
    }
    vyr173Detected = false;
    waypoint = {};
}

void NTFAI_improved::VYR0492StartShoot()
{
    if (!shooting) {
        StartShooting();
    }
}

// The flag is set before the coroutine starts, because ShotAtPlayer ends the firing when it finds
// shooting false.
void NTFAI_improved::StartShooting()
{
    shooting = true;
    StartCoroutine(shoot());
}

// Fires one shot every 0.1 seconds. A living zombie target comes before the player, and the loop
// ends when that zombie dies or when ShotAtPlayer says so.
Routine NTFAI_improved::shoot()
{
    while (true) {
        co_await WaitSeconds(ShotGap);
        PlayOnce(shootSource.Get(), shootClip);
        if (GameObject* muzzle = flash.Get()) {
            muzzle->SetActive(true);
            muzzle->transform().SetRotation(Euler(static_cast<float>(Random::Range(0, 360)),
                                                  static_cast<float>(Random::Range(0, 360)),
                                                  static_cast<float>(Random::Range(0, 360))));
        }
        if (Zombie049AI* zombie = currentZombie.Get(); zombie != nullptr && !zombie->dead) {
            // The count goes up before the comparison, so the eleventh shot kills.
            if (++zombTimes >= ShotsPerZombie) {
                zombie->Kill();
                zombTimes = 0;
                currentZombie = {};
                if (GameObject* muzzle = flash.Get()) {
                    muzzle->SetActive(false);
                }
                StopAgent(false);
                if (const LoadFiles* content = LoadFiles::instance.Get()) {
                    Say(LoadFiles::GetClip(content->SelectedMod.sounds.mtfVYR049Clips, ZombieDown));
                }
                // Free for the next zombie or the player.
                shooting = false;
                co_return;
            }
        } else if (ShotAtPlayer()) {
            co_return;
        }
        // Repeated after every shot that does not end the loop, so a release of the agent by
        // another method lasts no longer than the next shot.
        Fade(IdleClip);
        StopAgent(true);
    }
}

// One shot at the player; true when the firing ends with it.
bool NTFAI_improved::ShotAtPlayer()
{
    const GameObject* target = player.Get();
    Health* health = target != nullptr ? target->GetComponent<Health>() : nullptr;
    // Falls back to the shared instance when the player object is gone or has no Health of its
    // own.
    if (health == nullptr) {
        health = Health::instance.Get();
    }
    if (target != nullptr && health != nullptr && playerDetected && shooting) {
        // The second point gives another line of fire when the ray to the player's own position is
        // blocked.
        const bool reached = HitTagged(target->transform().position(), "Player") ||
                             (secondPoint && HitTagged(secondPoint->position(), "SecondPlayerPoint"));
        if (reached) {
            // The floor avoids a division by zero when both stand on the same spot.
            const float away = std::max(Distance(target->transform().position(), transform().position()), 1e-3F);
            health->Shoot(HitOdds / away, 1, false, Text("game.ntf.death2"));
            const AudioSource* voice = voiceSource.Get();
            // Bloodloss is read after the shot, so this sees its effect. While the voice source is
            // busy, neither the message nor the spoken line changes.
            if (health->Bloodloss >= Health::DeathThreshold && (voice == nullptr || !voice->isPlaying())) {
                health->deathMSG = Text("game.ntf.death1");
                if (!targetTerminated.empty()) {
                    Say(targetTerminated[static_cast<std::size_t>(
                        Random::Range(0, static_cast<int>(targetTerminated.size())))]);
                }
            }
        }
    }
    const bool dead = health != nullptr && health->Bloodloss >= Health::DeathThreshold;
    if (shooting && playerDetected && !dead) {
        return false;
    }
    if (GameObject* muzzle = flash.Get()) {
        muzzle->SetActive(false);
    }
    StopAgent(false);
    // After the firing the member walks to the player, unless notarget is on; Patrol keeps
    // refreshing that destination.
    if (!Health::notarget) {
        waypoint = player;
        Move();
    }
    return true;
}

// Ends a detection that SeePlayer left standing, for example when the player went out of range.
// Update then stops facing the player, and a shoot loop without a zombie ends at its next shot.
void NTFAI_improved::PlayerFix()
{
    playerDetected = false;
    if (GameObject* muzzle = flash.Get()) {
        muzzle->SetActive(false);
    }
}

void NTFAI_improved::DoorUpdate()
{
    OpenSquadDoors(scenes(), transform().position(), {.reach = DoorReach, .sparesVyr860Door = true, .switchesOn = true},
                   siren);
}

// Unlike Patrol, the search also takes stopped and elevator markers. The destination goes straight
// to the agent and waypoint is left alone, so a later Move sets speed and destination anew.
void NTFAI_improved::RunFromVYR(const Handle<AudioClip>& clip)
{
    rotatingTimes = 0;
    StopAgent(false);
    if (AudioSource* voice = voiceSource.Get(); voice != nullptr && clip) {
        voice->clip = clip;
        voice->Play();
    }
    std::vector<const NTFWayPoint*> candidates;
    const NTFWayPoint* nearest = nullptr;
    float nearestDistance = 0.0F;
    for (const NTFWayPoint* point : scenes().FindObjectsOfType<NTFWayPoint>(true)) {
        const float away = Distance(point->transform().position(), transform().position());
        // Both bounds are exclusive, so a marker exactly 10 away does not qualify.
        if (away > FleeNearest && away < FleeFarthest) {
            candidates.push_back(point);
        }
        if (nearest == nullptr || away < nearestDistance) {
            nearest = point;
            nearestDistance = away;
        }
    }
    if (candidates.empty() && nearest != nullptr) {
        candidates.push_back(nearest);
    }
    NavMeshAgent* navigation = agent.Get();
    if (navigation != nullptr) {
        navigation->SetSpeed(FleeSpeed);
    }
    if (Animation* body = anim.Get()) {
        if (AnimationState* walk = (*body)[WalkClip]) {
            walk->speed = RunPace;
        }
        body->Play(WalkClip);
    }
    if (candidates.empty() || navigation == nullptr) {
        return;
    }
    const NTFWayPoint* chosen =
        candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    navigation->SetDestination(chosen->transform().position());
}

// Facing follows a fixed order: zombie, then player, then the look-around direction. With none of
// them, the rotation is left alone here.
void NTFAI_improved::Update()
{
    const float dt = time().deltaTime();
    if (const Zombie049AI* zombie = currentZombie.Get()) {
        TurnTowards(zombie->transform().position() - transform().position(), ZombieTurn * dt);
    } else if (const GameObject* target = player.Get(); playerDetected && target != nullptr) {
        TurnTowards(target->transform().position() - transform().position(), ZombieTurn * dt);
    } else if (rotatingTimes > 0) {
        TurnTowards(toLook, LookTurn * dt);
    }
}

// Turns by a share of the remaining angle, so it slows as it closes in: a rate of 3 with a frame
// of 0.02 seconds covers 6 percent. Height is dropped to keep the body upright.
void NTFAI_improved::TurnTowards(const Vector3& direction, float rate)
{
    const Vector3 level(direction.x, 0.0F, direction.z);
    // A target straight above or below leaves almost no level direction, which cannot be
    // normalized.
    if (glm::length(level) < 1e-4F) {
        return;
    }
    // The cap keeps a long frame from turning past the target: 0.5 seconds at rate 3 would give
    // 1.5.
    transform().SetRotation(Slerp(transform().rotation(), LookRotation(Normalized(level)), std::min(rate, 1.0F)));
}

void NTFAI_improved::Say(const Handle<AudioClip>& clip) { PlayAsClip(voiceSource.Get(), clip); }

// Skips a clip that is already playing, since the shoot loop calls this ten times a second and
// would restart the fade each time.
void NTFAI_improved::Fade(const char* clip)
{
    if (Animation* body = anim.Get(); body != nullptr && !body->IsPlaying(clip)) {
        body->CrossFade(clip, FadeSeconds);
    }
}

void NTFAI_improved::StopAgent(bool stop)
{
    if (NavMeshAgent* navigation = agent.Get()) {
        navigation->SetIsStopped(stop);
    }
}

void NTFAI_improved::CameraOn(bool on)
{
    if (Camera* view = cam.Get()) {
        view->SetEnabled(on);
    }
}

// Without a camera this is false, so such a member detects neither the entity nor the player;
// zombies are found by the ray alone.
bool NTFAI_improved::InView(const Bounds& bounds) const
{
    const Camera* view = cam.Get();
    return view != nullptr && TestPlanesAABB(view->CalculateFrustumPlanes(), bounds);
}

const GameObject* NTFAI_improved::FirstHitObject(const Vector3& target) const
{
    return FirstHitFromChest(scenes(), transform().position(), target);
}

bool NTFAI_improved::HitTagged(const Vector3& target, std::string_view tag) const
{
    const GameObject* seen = FirstHitObject(target);
    return seen != nullptr && seen->CompareTag(tag);
}

// The player's first mesh renderer, or the bounds of its character controller when its body has none.
std::optional<Bounds> NTFAI_improved::PlayerBounds() const
{
    const GameObject* target = player.Get();
    if (target == nullptr) {
        return std::nullopt;
    }
    if (MeshRenderer* renderer = target->GetComponentInChildren<MeshRenderer>()) {
        return renderer->bounds();
    }
    if (const CharacterController* body = target->GetComponent<CharacterController>()) {
        return ControllerBounds(*body);
    }
    return std::nullopt;
}

// Gives null both when the object is gone and when it carries no VYR173AI, so callers test the
// result before use.
VYR173AI* NTFAI_improved::Entity() const
{
    const GameObject* entity = vyr173.Get();
    return entity != nullptr ? entity->GetComponent<VYR173AI>() : nullptr;
}

} // namespace facility
