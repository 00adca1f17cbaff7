/*
 * Moves the statue toward the player while it is not drawn, kills at close range and plays
 * stingers when it is seen. `miniUpdate` refreshes `seePlayer` twice a second and FixedUpdate
 * refreshes `haveFloor`; Update reads both and picks one behaviour per frame: following a carrier,
 * a blink move, standing still or approaching. Movement is delegated: Approach gives the mover a
 * target in `Destino`, and StopMover empties it. ContBox hands the statue to a carrier, after
 * which Update does nothing but follow.
 */
#include "game/entities/VYR173AI.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/EntitySounds.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/player/Health.hpp"
#include "game/player/Zoom.hpp"

namespace facility {

namespace {

constexpr float StartSpeed = 10.0F;
constexpr float StartScale = 14.0F;
constexpr double ThinkPeriod = 0.5;
constexpr float WarpProbe = 6.0F;
constexpr float WarpGap = 0.5F;
constexpr float SnapProbe = 6.0F;
constexpr float SnapGap = 1.5F;
constexpr float FloorProbe = 2.0F;
constexpr float BoxHeight = 1.0F;
constexpr float CarrierGap = 2.0F;
constexpr float CarrierSpeed = 3.0F;
constexpr float CarrierLost = 50.0F;
constexpr double BlinkWindow = 0.15;
constexpr float DragVolume = 0.3F;
constexpr float DragSpeed = 0.1F;
constexpr float StingerReach = 4.2F;
constexpr float RattleReach = 2.2F;
// Wider than RattleReach, so small shifts around 2.2 do not count as having come close.
constexpr float CameCloseFrom = 2.7F;
constexpr int RattleOdds = 700;
constexpr float DeathDamage = 99999.0F;
constexpr std::size_t NearStinger = 3;
// Indexes into `horrorSFX`, not clips themselves.
constexpr std::size_t CloseStingers[] = {1, 2, 9, 10, 14};

} // namespace

const ComponentType& VYR173AI::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR173AI>("VYR173AI")
                                          .Method("miniUpdate", &VYR173AI::miniUpdate)
                                          .Method("BlinkMoveVYR173", &VYR173AI::BlinkMoveVYR173)
                                          .Method("SetHalloweenTexture", &VYR173AI::SetHalloweenTexture);
    return type;
}

void VYR173AI::VisitFields(FieldVisitor& fields)
{
    fields.Field("player", player);
    fields.Field("secondPoint", secondPoint);
    fields.Field("speed", speed);
    fields.Field("scale", scale);
    fields.Field("canMove", canMove);
    fields.Field("captured", captured);
    fields.Field("ntf", ntf);
    fields.Field("cont_box", cont_box);
    fields.Field("MOVE", MOVE);
    fields.Field("seePlayer", seePlayer);
    fields.Field("haveFloor", haveFloor);
    fields.Field("LastSeen", LastSeen);
    fields.Field("dist", dist);
    fields.Field("LastDist", LastDist);
    fields.Field("horrorPlayed", horrorPlayed);
    fields.Field("mesh", mesh);
    fields.Field("halloweenMat", halloweenMat);
    fields.Field("audio", audio);
    fields.Field("audiomoving", audiomoving);
    fields.Field("audiohorror", audiohorror);
    fields.Field("audioRattle", audioRattle);
    fields.Field("agent", agent);
    fields.Field("controller", controller);
}

std::string_view VYR173AI::DeathKey(std::string_view roomName)
{
    // The returned views point at string literals, so they stay valid after the call.
    if (roomName == "lockroom" || roomName == "room2closets" || roomName == "room2cafeteria") {
        return "game.vyr173.death1";
    }
    if (roomName == "room2doors") {
        return "game.vyr173.death2";
    }
    return "game.vyr173.death3";
}

// The scale is kept for those who read it; the statue's figure is modelled at its full size, so the object itself
// is not grown by it.
void VYR173AI::Start()
{
    speed = StartSpeed;
    scale = StartScale;
    // Stingers asks for more than StingerWait, and Update adds the frame's time first, so the very
    // first sighting can already sound.
    LastSeen = StingerWait;
    if (!agent) {
        agent = gameObject().GetComponent<VYR173Mover>();
    }
    if (!controller) {
        controller = gameObject().GetComponent<CharacterController>();
    }
    if (!mesh) {
        mesh = gameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
    }
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        const GameModSounds& sounds = content->SelectedMod.sounds;
        killed = sounds.NeckSnapSFX;
        horrorSFX = sounds.HorrorSFX;
        RattleSFX = sounds.Vyr173SFX;
        if (AudioSource* drag = audiomoving.Get()) {
            drag->clip = sounds.StoneDragSFX;
        }
    }
    // The loop plays from the start at volume 0; afterwards only its volume changes, through
    // SetDragVolume. This runs even when there is no LoadFiles to give a clip.
    if (AudioSource* drag = audiomoving.Get()) {
        drag->loop = true;
        drag->volume = 0.0F;
        drag->Play();
    }
    if (Zoom* zoom = scenes().FindObjectOfType<Zoom>()) {
        // Gives the player's Zoom its link to this statue.
        zoom->vyr173 = gameObject();
    }
    FindPlayer();
    InvokeRepeating("miniUpdate", ThinkPeriod, ThinkPeriod);
}

void VYR173AI::miniUpdate()
{
    const Physics* physics = scenes().services().Find<Physics>();
    const Vector3 down = -transform().up();
    const Vector3 raised = transform().position() + transform().up();
    if (physics != nullptr) {
        // Lowered so the pivot rests on the floor, as Warp leaves it.
        if (const auto floor = physics->Raycast(raised, down, SnapProbe); floor && floor->distance > SnapGap) {
            transform().SetPosition(transform().position() + down * (floor->distance - 1.0F));
        }
    }
    const GameObject* target = player.Get();
    // This is a matter of range and not of sight; walls are tested later, by SightTest.
    seePlayer = target != nullptr && !Health::notarget &&
                Distance(target->transform().position(), transform().position()) <= SenseRange;
}

void VYR173AI::FixedUpdate()
{
    const Physics* physics = scenes().services().Find<Physics>();
    // Starting 1 above the pivot with a length of 2, the ray finds floor down to 1 below it.
    // Approach does nothing without it.
    haveFloor = physics != nullptr &&
                physics->Raycast(transform().position() + transform().up(), -transform().up(), FloorProbe).has_value();
}

void VYR173AI::Update()
{
    // Searched again each frame until a player exists, since the player may appear after Start.
    if (!player) {
        FindPlayer();
    }
    // Comes before the notarget test, so a carried statue keeps up with its carrier even then.
    if (captured) {
        FollowCarrier();
        return;
    }
    if (Health::notarget) {
        return;
    }
    // The blink window skips the drawn test, so the statue advances even while its figure is on
    // screen.
    if (MOVE) {
        Approach();
        return;
    }
    LastSeen += time().deltaTime();
    const bool drawn = Drawn();
    if (drawn || !canMove) {
        StopMover();
        SetDragVolume(0.0F);
    } else if (seePlayer) {
        // Moving unseen rearms the stingers for the next time it is drawn.
        horrorPlayed = false;
        Approach();
        const CharacterController* body = controller.Get();
        // Taken from the body's real speed, so a statue that is blocked makes no dragging sound.
        const bool sliding = body != nullptr && glm::length(body->velocity()) > DragSpeed;
        SetDragVolume(sliding ? DragVolume : 0.0F);
    }
    // Stingers sets `horrorPlayed` only once the rays reach the player; until then it is tried
    // again each frame.
    if (drawn && !horrorPlayed) {
        Stingers();
    }
}

void VYR173AI::FindPlayer()
{
    player = scenes().FindWithTag("Player");
    secondPoint = scenes().FindWithTag("SecondPlayerPoint");
}

void VYR173AI::FollowCarrier()
{
    const NTFAI_improved* carrier = ntf.Get();
    if (carrier == nullptr) {
        return;
    }
    const Vector3 above = carrier->transform().position() + Vector3(0.0F, BoxHeight, 0.0F);
    const Vector3 at = transform().position();
    // Within 2 of the carrier it stays put. The distance is measured to the carrier's pivot, while
    // the goal lies 1 above it.
    if (Distance(at, carrier->transform().position()) > CarrierGap) {
        // The step follows the frame time: a frame of 0.02 s moves it 0.06.
        transform().SetPosition(MoveTowards(at, above, CarrierSpeed * time().deltaTime()));
        const Vector3 carrierAt = carrier->transform().position();
        // Its own height is used for the aim, so it turns without tilting.
        transform().LookAt(Vector3(carrierAt.x, transform().position().y, carrierAt.z));
    }
    // A carrier more than 50 away, after a jump for example, is caught up with at once.
    if (Distance(transform().position(), carrier->transform().position()) > CarrierLost) {
        transform().SetPosition(above);
    }
}

void VYR173AI::Approach()
{
    GameObject* target = player.Get();
    if (target == nullptr || !seePlayer || !haveFloor) {
        return;
    }
    FacePlayer();
    Health* health = PlayerHealth();
    // The blood loss test keeps a player already past the threshold from being killed again, with
    // the sound repeated. SightTest comes last because it casts rays.
    if (health != nullptr && Distance(target->transform().position(), transform().position()) <= KillReach &&
        health->Bloodloss < Health::DeathThreshold && SightTest()) {
        if (!killed.empty()) {
            // Range leaves out its upper bound, so the list's size is a valid argument; the
            // emptiness test above is what makes the index valid.
            PlayOnce(audio.Get(), killed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(killed.size())))]);
        }
        const std::string_view key = DeathKey(RoomTemplates::instance ? RoomTemplates::instance->roomName : "");
        // Without a language table the key itself serves as the death text.
        GameLanguage* language = GameLanguage::l.Get();
        health->ChangeHealthWithoutBlood(DeathDamage, language != nullptr ? (*language)[key] : std::string(key));
    }
    if (VYR173Mover* mover = agent.Get()) {
        mover->Destino = target->transform();
    }
}

// The three sounds are decided independently, so one sighting can play several. `LastDist` carries
// the distance from one sighting to the next.
void VYR173AI::Stingers()
{
    const GameObject* target = player.Get();
    if (target == nullptr || !SightTest()) {
        return;
    }
    dist = Distance(target->transform().position(), transform().position());
    // Besides the distance, more than StingerWait must have passed since the last such sound,
    // counted in the frames where Update reaches its timer.
    if (dist < StingerReach && LastSeen > StingerWait) {
        PlayOnce(audiohorror.Get(), ClipAt(horrorSFX, NearStinger, "HorrorSFX"));
        LastSeen = 0.0F;
    }
    // Range yields 1 to 699, so the chance is one in 699 for each call that gets this far.
    if (dist < RattleReach && Random::Range(1, RattleOdds) == 1) {
        PlayOnce(audioRattle.Get(), ClipAt(RattleSFX, static_cast<std::size_t>(Random::Range(0, 2)), "Vyr173SFX"));
    }
    // Sounds when the statue has closed in between two sightings: from 3.0 to 2.0 it plays, from
    // 2.5 to 2.0 it does not.
    if (dist < RattleReach && LastDist > CameCloseFrom) {
        const std::size_t pick = CloseStingers[Random::Range(0, static_cast<int>(std::size(CloseStingers)))];
        PlayOnce(audiohorror.Get(), ClipAt(horrorSFX, pick, "HorrorSFX"));
    }
    horrorPlayed = true;
    LastDist = dist;
}

// Either ray counts: the one at the body's middle or the one at its second aim point. They start 1 above the
// pivot, which rests on the floor, so they never run along the floor's surface.
bool VYR173AI::SightTest() const
{
    const Physics* physics = scenes().services().Find<Physics>();
    if (physics == nullptr) {
        return false;
    }
    const Vector3 from = transform().position() + transform().up();
    // The first collider hit must carry the tag, so a wall in between makes the ray fail.
    const auto firstHitTagged = [&](const GameObject* target, std::string_view tag) {
        if (target == nullptr) {
            return false;
        }
        const auto hit = physics->Raycast(from, Normalized(target->transform().position() - from));
        const Collider* collider = hit ? hit->collider.Get() : nullptr;
        return collider != nullptr && collider->CompareTag(tag);
    };
    return firstHitTagged(player.Get(), "Player") || firstHitTagged(secondPoint.Get(), "SecondPlayerPoint");
}

bool VYR173AI::Drawn() const
{
    const SkinnedMeshRenderer* figure = mesh.Get();
    // Without a mesh it counts as not drawn, and so it is free to move.
    return figure != nullptr && figure->isVisible();
}

Health* VYR173AI::PlayerHealth() const
{
    const GameObject* target = player.Get();
    Health* health = target != nullptr ? target->GetComponent<Health>() : nullptr;
    // The player object's own Health is preferred; the shared instance is the fallback.
    return health != nullptr ? health : Health::instance.Get();
}

void VYR173AI::FacePlayer()
{
    // Reads `player` without a test, so callers must have checked it, as Approach does.
    const Vector3 at = player->transform().position();
    transform().LookAt(Vector3(at.x, transform().position().y, at.z));
}

void VYR173AI::StopMover()
{
    if (VYR173Mover* mover = agent.Get()) {
        mover->Destino = {};
    }
}

void VYR173AI::SetDragVolume(float volume)
{
    if (AudioSource* drag = audiomoving.Get()) {
        drag->volume = volume;
    }
}

void VYR173AI::ContBox(NTFAI_improved& carrier)
{
    // Also keeps BlinkMoveVYR173 from opening a window while the statue is boxed.
    canMove = false;
    if (GameObject* box = cont_box.Get()) {
        box->SetActive(true);
    }
    // Set together with `captured`, because FollowCarrier does nothing without a carrier.
    ntf = carrier;
    captured = true;
    for (Collider* collider : gameObject().GetComponents<Collider>()) {
        collider->SetEnabled(false);
    }
    transform().SetPosition(carrier.transform().position() + Vector3(0.0F, BoxHeight, 0.0F));
}

void VYR173AI::Warp(float x, float y, float z, bool canM)
{
    CharacterController* body = gameObject().GetComponent<CharacterController>();
    if (body != nullptr) {
        // The controller is off while the position is set by hand, so that the jump is not made
        // through a live body.
        body->SetEnabled(false);
    }
    Vector3 position(x, y, z);
    if (const Physics* physics = scenes().services().Find<Physics>()) {
        const auto floor = physics->Raycast(position, -transform().up(), WarpProbe);
        // Floor more than 0.5 and at most 6 below is dropped onto: from y 3 with floor at 0 it
        // lands at 0, while with floor at 2.8 it stays at 3. With no floor found, the given
        // position stands.
        if (floor && floor->distance > WarpGap) {
            position = floor->point;
        }
    }
    transform().SetPosition(position);
    if (body != nullptr) {
        body->SetEnabled(true);
    }
    // `canM` can only free the statue: false leaves `canMove` as it was, and a captured statue
    // stays still.
    if (canM && !captured) {
        canMove = true;
    }
}

void VYR173AI::BlinkMoveVYR173()
{
    if (!canMove) {
        return;
    }
    // Opens the window in which Update calls Approach without the drawn test; CloseBlinkWindow
    // ends it after 0.15 s.
    MOVE = true;
    horrorPlayed = false;
    StartCoroutine(CloseBlinkWindow());
}

Routine VYR173AI::CloseBlinkWindow()
{
    co_await WaitSeconds(BlinkWindow);
    MOVE = false;
    // Approach left a target in the mover, which would otherwise carry on after the window has
    // closed.
    StopMover();
}

void VYR173AI::SetHalloweenTexture()
{
    SkinnedMeshRenderer* figure = mesh.Get();
    RenderModule* module = scenes().services().Find<RenderModule>();
    if (figure == nullptr || module == nullptr || halloweenMat.empty()) {
        return;
    }
    // The whole material list is replaced by this single one.
    figure->SetSharedMaterials({module->assets().NamedMaterial(halloweenMat)});
}

} // namespace facility
