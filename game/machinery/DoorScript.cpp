/*
 * Moves a door and keeps its state the same across peers. A use changes `opened` on the door and
 * its paired leaf, `UpdateDoorState` shows that with animation, sound and a short lock, and
 * `ShareUse` sends the result through the room's relay or the door's own network object. States
 * that arrive from another peer enter through `TakeState`, which shows only real changes. `en` is
 * the lock shared by these paths: while it is off, a move is not shown. Placed doors also go
 * through a duplicate check that keeps, seals or destroys them, and forest doors leave the normal
 * path early and move the player instead.
 */
#include "game/machinery/DoorScript.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/anim/Animator.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/net/RateLimitedWarnings.hpp"
#include "engine/services/net/RemoteCalls.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/ChamberSeal.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/DoorElevator.hpp"
#include "game/interfaces/DoorRelay.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/GeneratedDoors.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/Blink.hpp"

namespace facility {

namespace {

constexpr std::string_view OpenState = "Door1Open";
constexpr std::string_view CloseState = "Door1Close";
constexpr double LockSeconds = 1.5;
constexpr double SirenSeconds = 5.0;
constexpr double CheckpointCloseSeconds = 2.0;
// Has to stay above `LockSeconds`, because `UpdateDoorState` shows nothing during the lock:
// closing at 2.0 s comes half a second after the 1.5 s lock of the opening.
constexpr double ShortCloseSeconds = 2.0;
constexpr double ObstacleSeconds = 0.7;
constexpr double AlignFirstSeconds = 1.0;
constexpr double AlignPeriod = 5.0;
constexpr double Horror16Seconds = 1.0;
// Normalised time close to the end of the clip, so a door that was hidden appears in its final
// pose instead of replaying the move.
constexpr float AlignedTime = 0.99F;
constexpr float TwinDistance = 1.0F;
constexpr int RandomEnd = 999999999;
constexpr int RedrawEnd = 999999;
constexpr float ForestBlackSeconds = 0.2F;
// Stands in `UseKeyCard` where a card level would be. Being below 0 it is not taken for an empty
// hand, which is 0.
constexpr int VYR860Item = -1;
constexpr float ChangedTimer = 7.0F;

// Obstacles and the solid collider in the door's local space.
constexpr Vector3 DoorObstacleCenter{0.0F, 0.18F, 0.0F};
constexpr Vector3 DoorObstacleSize{0.13F, 0.3F, 0.02F};
constexpr Vector3 BigObstacleCenter{0.0F, 0.04F, 0.0F};
constexpr Vector3 BigObstacleSize{0.25F, 0.08F, 0.03F};
constexpr Vector3 AddedBigObstacleSize{0.18F, 0.08F, 0.03F};
constexpr Vector3 DoorColliderCenter{-0.002538621F, 0.1151335F, -0.0004507235F};
constexpr Vector3 DoorColliderSize{0.1397838F, 0.2953868F, 0.009273323F};

constexpr Vector4 ForestBackdrop{0.0F, 40.0F / 255.0F, 50.0F / 255.0F, 1.0F};
constexpr Vector4 ExitBackdrop{0.0F, 0.0F, 0.0F, 1.0F};

// A peer can send its door calls at will: each reason is logged whole once a second, the rest counted.
RateLimitedWarnings& Drops()
{
    // One limiter shared by all doors, so a peer cannot get a fresh allowance by switching to
    // another door.
    static RateLimitedWarnings drops;
    return drops;
}

Handle<AudioClip> AnyOf(const std::vector<Handle<AudioClip>>& clips)
{
    // An empty list would leave nothing to index. The empty handle returned instead makes
    // `PlayOwnSound` stay silent.
    if (clips.empty()) {
        return {};
    }
    // Which of a kind's clips a door plays is cosmetic: the level's draws must not depend on the sound pack.
    return clips[static_cast<std::size_t>(Random::Cosmetic().Range(0, static_cast<int>(clips.size())))];
}

Handle<AudioClip> WoodenDoorClip(std::string_view part)
{
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    return sounds != nullptr ? LoadFiles::GetClip(sounds->WoodenDoorSFX, part) : Handle<AudioClip>();
}

bool SameController(const Animator& animator, const AnimationLibrary* library, const std::string& name)
{
    const Handle<AnimatorController> current = animator.runtimeAnimatorController();
    // `current` is tested before the comparison: an animator without a controller would otherwise
    // match a name the library does not know, since both sides would be null.
    return library != nullptr && current && current.Get() == library->FindController(name);
}

} // namespace

const ComponentType& DoorScript::StaticType()
{
    // `Invoke` and `InvokeRepeating` in this class start "miniFix", "ChangeObstacleState" and
    // "VYR106Play" by these strings, so a renamed method has to change in both places.
    static const ComponentType type = ComponentType::Define<DoorScript>("DoorScript")
                                          .Method("OpenNTF", &DoorScript::OpenNTF)
                                          .Method("Open049", &DoorScript::Open049)
                                          .Method("CheckDoorGeneration", &DoorScript::CheckDoorGeneration)
                                          .Method("CDG", &DoorScript::CDG)
                                          .Method("miniFix", &DoorScript::miniFix)
                                          .Method("ChangeObstacleState", &DoorScript::ChangeObstacleState)
                                          .Method("VYR106Play", &DoorScript::VYR106Play);
    return type;
}

void DoorScript::VisitFields(FieldVisitor& fields)
{
    // `doorKind` and the `open` and `close` clip lists are not listed; `Start` works them out from
    // the fields that are.
    fields.Field("SecondDoor", SecondDoor);
    fields.Field("opened", opened);
    fields.Field("timer", timer);
    fields.Field("siren", siren);
    fields.Field("DoorGeneration", DoorGeneration);
    fields.Field("checkpoint", checkpoint);
    fields.Field("ntf", ntf);
    fields.Field("en", en);
    fields.Field("elev", elev);
    fields.Field("key", key);
    fields.Field("hand", hand);
    fields.Field("keyCode", keyCode);
    fields.Field("aud2", aud2);
    fields.Field("RandomForDoorGeneration", RandomForDoorGeneration);
    fields.Field("NearestDoor", NearestDoor);
    fields.Field("anim", anim);
    fields.Field("obstacle", obstacle);
    fields.Field("fakeElev", fakeElev);
    fields.Field("vyr049", vyr049);
    fields.Field("vyr860door", vyr860door);
    fields.Field("checkpoint2", checkpoint2);
    fields.Field("room2pdDoor", room2pdDoor);
    fields.Field("lockroom", lockroom);
    fields.Field("bCollider", bCollider);
    fields.Field("ignoreVYR079", ignoreVYR079);
}

// Set-up

void DoorScript::Start()
{
    // Comes before the forest door's early return, so the buttons of forest doors are switched on
    // as well.
    for (testhand* button : gameObject().GetComponentsInChildren<testhand>()) {
        button->SetEnabled(true);
    }
    // A forest door moves the player and not itself, so it gets no animator, sound source, kind or
    // obstacle here.
    if (vyr860door) {
        return;
    }
    if (!anim) {
        Animator* own = GetComponent<Animator>();
        anim = own != nullptr ? own : &gameObject().AddComponent<Animator>();
    }
    if (!aud2) {
        AudioSource* own = GetComponent<AudioSource>();
        aud2 = own != nullptr ? own : &gameObject().AddComponent<AudioSource>();
    }
    // Only placed doors take part in the duplicate check. A door of a room template must not draw: rooms start
    // while the level is still being laid out, and a draw there would change the rest of the seed's facility.
    if (DoorGeneration) {
        RandomForDoorGeneration = Random::Shared().Range(1, RandomEnd);
    }
    // The order matters: the kind is read from the animator found above, and both the sounds and
    // the obstacle are chosen by the kind.
    doorKind = DecideKind();
    TakeKindSounds();
    // A pure client does not run `SetUpObstacle`. It learns of a seal from `ReadSpawnState` as
    // `keyCode` "0", and `Seal` then shows the locked faces and closes the door.
    if (OnRemoteClient()) {
        if (keyCode == "0" && DoorGeneration) {
            Seal();
        }
        miniFix();
        return;
    }
    SetUpObstacle();
    miniFix();
}

// The first match wins, so an elevator or checkpoint door keeps that kind even when it uses the
// controller of a standard door. Without a hub or an animator the kind is `Other`, which has no
// clips and no obstacle sizes.
DoorScript::Kind DoorScript::DecideKind() const
{
    if (elev || fakeElev) {
        return Kind::Elevator;
    }
    if (checkpoint) {
        return Kind::Checkpoint;
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    const auto* library = scenes().services().Find<AnimationLibrary>();
    if (hub == nullptr || !anim) {
        return Kind::Other;
    }
    if (SameController(*anim, library, hub->door1)) {
        return Kind::Standard;
    }
    if (SameController(*anim, library, hub->door2)) {
        return Kind::Heavy;
    }
    if (SameController(*anim, library, hub->cont)) {
        return Kind::BigContainment;
    }
    return Kind::Other;
}

void DoorScript::TakeKindSounds()
{
    // Emptied first, so a missing sound table or the kind `Other` leaves the door silent instead
    // of holding clips from an earlier call.
    open.clear();
    close.clear();
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    if (sounds == nullptr) {
        return;
    }
    switch (doorKind) {
    case Kind::Elevator:
        open = sounds->OpenElevatorDoorSFX;
        close = sounds->CloseElevatorDoorSFX;
        break;
    case Kind::Checkpoint:
        // One clip serves both directions; as a list of one, it is what `AnyOf` picks each time.
        open = {sounds->DoorCheckpoint};
        close = {sounds->DoorCheckpoint};
        break;
    case Kind::Standard:
        open = sounds->OpenDoorSFX;
        close = sounds->CloseDoorSFX;
        break;
    case Kind::Heavy:
        open = sounds->OpenDoor2SFX;
        close = sounds->CloseDoor2SFX;
        break;
    case Kind::BigContainment:
        open = sounds->OpenBigDoorSFX;
        close = sounds->CloseBigDoorSFX;
        break;
    case Kind::Other:
        break;
    }
}

void DoorScript::SetUpObstacle()
{
    // Checkpoint doors and the kind `Other` are in neither group: an obstacle they carry keeps its
    // own size, and none is added.
    const bool doorSized = doorKind == Kind::Standard || doorKind == Kind::Heavy || doorKind == Kind::Elevator;
    const bool bigDoor = doorKind == Kind::BigContainment;
    NavMeshObstacle* own = GetComponent<NavMeshObstacle>();
    if (own != nullptr && (doorSized || bigDoor)) {
        own->SetCenter(doorSized ? DoorObstacleCenter : BigObstacleCenter);
        own->SetSize(doorSized ? DoorObstacleSize : BigObstacleSize);
    } else if (own == nullptr && (doorSized || bigDoor)) {
        own = &gameObject().AddComponent<NavMeshObstacle>();
        own->SetCenter(doorSized ? DoorObstacleCenter : BigObstacleCenter);
        // An added obstacle of a big door is 0.18 wide, while one that was already there is set to
        // 0.25.
        own->SetSize(doorSized ? DoorObstacleSize : AddedBigObstacleSize);
        // Just the door-sized kinds get a solid collider here, and only together with a new
        // obstacle; an object that brought its obstacle keeps the collider it names in
        // `bCollider`.
        if (doorSized) {
            BoxCollider& solid = gameObject().AddComponent<BoxCollider>();
            solid.SetCenter(DoorColliderCenter);
            solid.SetSize(DoorColliderSize);
            bCollider = solid;
        }
    }
    // While carving is held the door must not cut the navigation mesh, since the duplicate check
    // may still destroy it. `ReleaseCarving` switches the cut on for doors that stay.
    if (own != nullptr && carvingHeld) {
        own->SetCarving(false);
    }
    obstacle = own;
}

void DoorScript::ReleaseCarving()
{
    if (!carvingHeld) {
        return;
    }
    // Cleared even when no obstacle is known yet, so a `SetUpObstacle` that runs later leaves the
    // carving on.
    carvingHeld = false;
    if (NavMeshObstacle* cut = obstacle.Get()) {
        cut->SetCarving(true);
    }
}

// Alignment

void DoorScript::OnEnable()
{
    // Drops the calls of an earlier enable, so the repeating `miniFix` does not run twice.
    CancelInvoke();
    // A door hidden during its lock lost the routine that would have ended it.
    en = true;
    if (vyr860door) {
        return;
    }
    // Applied at once and not after a move: a closed door blocks from its first moment, an open
    // one lets agents and bodies through.
    SetBlocking(!opened);
    if (!anim) {
        anim = GetComponent<Animator>();
    }
    const std::string_view target = opened ? OpenState : CloseState;
    if (anim && !anim->GetCurrentAnimatorStateInfo(0).IsName(target)) {
        anim->Play(target, 0, AlignedTime);
    }
    // Runs after 1 s and then at 6 s, 11 s and so on, and brings back a door whose animation does
    // not match `opened`.
    InvokeRepeating("miniFix", AlignFirstSeconds, AlignPeriod);
    RetestButtons();
}

void DoorScript::OnDisable() { CancelInvoke(); }

// Aligns animation and blocking with `opened`, without sound or lock. When the animator is already
// in the right state only the blocking is renewed; otherwise the move starts from its beginning
// and the blocking follows 0.7 s later, so an opening door still blocks and a closing one can
// still be passed for that time.
void DoorScript::miniFix()
{
    if (!anim) {
        return;
    }
    const std::string_view target = opened ? OpenState : CloseState;
    if (anim->GetCurrentAnimatorStateInfo(0).IsName(target)) {
        SetBlocking(!opened);
        return;
    }
    anim->Play(target, 0, 0.0F);
    Invoke("ChangeObstacleState", ObstacleSeconds);
}

// Reads `opened` when the delay ends, so a door reversed within the 0.7 s gets the blocking of its
// latest state.
void DoorScript::ChangeObstacleState() { SetBlocking(!opened); }

// Obstacle and collider switch together, so navigation and physics agree; a door may lack either
// one.
void DoorScript::SetBlocking(bool blocking)
{
    if (NavMeshObstacle* cut = obstacle.Get()) {
        cut->SetEnabled(blocking);
    }
    if (BoxCollider* solid = bCollider.Get()) {
        solid->SetEnabled(blocking);
    }
}

// Showing a move

void DoorScript::UpdateDoorState(bool vyr173opens)
{
    // Callers have already set `opened` by now. A change made during the lock is not shown here,
    // and the repeating `miniFix` catches up with it later, without sound.
    if (!en || vyr860door) {
        return;
    }
    if (!anim) {
        anim = GetComponent<Animator>();
    }
    miniFix();
    if (!opened) {
        PlayOwnSound(AnyOf(close));
        StartCoroutine(CanOpen());
        return;
    }
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    // The special opening has one fixed clip instead of a random one of the door's kind.
    PlayOwnSound(vyr173opens ? (sounds != nullptr ? sounds->DoorOpen173 : Handle<AudioClip>()) : AnyOf(open));
    StartCoroutine(CanOpen());
    // Doors that close by themselves start their countdown on opening. The first branch wins: a
    // checkpoint door opened by `Open049` takes the 7 s course and not the 2 s one.
    if (checkpoint || ntf || lockroom) {
        StartCoroutine(CheckPointEnumerator());
    } else if (vyr049) {
        StartCoroutine(VYR049Enumerator());
    }
}

void DoorScript::PlayOwnSound(const Handle<AudioClip>& clip)
{
    // Looked up for each sound, because `Seal` may have destroyed the source since.
    AudioSource* source = GetComponent<AudioSource>();
    if (source != nullptr && clip) {
        source->PlayOneShot(clip, 1.0F);
    }
}

Routine DoorScript::CanOpen()
{
    en = false;
    co_await WaitSeconds(LockSeconds);
    en = true;
    // The buttons are tested again now that `en` is back, as `OnEnable` does for a door that lost
    // this routine.
    RetestButtons();
}

void DoorScript::RetestButtons()
{
    for (testhand* button : gameObject().GetComponentsInChildren<testhand>()) {
        button->CheckObstacle();
    }
}

// Closes the door 5 + 2 = 7 s after it opened, with the siren at 5 s. By then the 1.5 s lock of
// the opening is over, so the closing move can be shown.
Routine DoorScript::CheckPointEnumerator()
{
    co_await WaitSeconds(SirenSeconds);
    PlayOwnSound(siren);
    co_await WaitSeconds(CheckpointCloseSeconds);
    opened = false;
    // The siren is given up after its first use; later closings pass an empty handle, which plays
    // nothing.
    siren = nullptr;
    // With `ntf` cleared, the next opening closes by itself only for a checkpoint or `lockroom`
    // door, and `CallElevator` works again.
    ntf = false;
    CloseSelfOpened();
    UpdateDoorState(false);
}

Routine DoorScript::VYR049Enumerator()
{
    co_await WaitSeconds(ShortCloseSeconds);
    opened = false;
    vyr049 = false;
    CloseSelfOpened();
    UpdateDoorState(false);
}

void DoorScript::CloseSelfOpened()
{
    DoorScript* leaf = SecondDoor.Get();
    // The flag is set by `OpenNTF` and `Open049` alone, so a leaf that a player opened is not
    // closed along with this door.
    if (!closesSecondDoor || leaf == nullptr) {
        return;
    }
    // Cleared here, so each scripted opening closes the leaf once.
    closesSecondDoor = false;
    leaf->opened = false;
    leaf->UpdateDoorState(false);
}

// Uses

void DoorScript::UseDoor(bool vyr, bool vyr173opens)
{
    if (vyr860door) {
        UseForestDoor();
        return;
    }
    // With `vyr` off the access rules, the lock and the elevator decide; the rest of the method is
    // the unchecked path.
    if (!vyr) {
        PlayerUse(vyr173opens);
        return;
    }
    // A peer's scripted use only shows the state the host holds, and sends it to the host again.
    if (!OnRemoteClient()) {
        opened = !opened;
        timer = ChangedTimer;
        if (DoorScript* leaf = SecondDoor.Get()) {
            // The leaf flips its own state instead of copying this one, so a pair with one side
            // open and one closed swaps sides.
            leaf->opened = !leaf->opened;
            leaf->timer = ChangedTimer;
        }
    }
    ShowBoth(vyr173opens);
    ShareUse();
}

void DoorScript::PlayerUse(bool vyr173opens)
{
    if (!PassesAccessRules()) {
        return;
    }
    // An elevator door does not flip here, its use goes to the car through `CallElevator`. A
    // locked door keeps its state, and showing and sharing it below then changes nothing.
    if (!elev && en) {
        opened = !opened;
        timer = ChangedTimer;
    }
    CallElevator();
    // The leaf has a lock of its own and is left as it is while that runs.
    if (DoorScript* leaf = SecondDoor.Get(); leaf != nullptr && leaf->en) {
        leaf->opened = !leaf->opened;
        leaf->timer = ChangedTimer;
    }
    // Tested after the flip, so it takes the new state: opening such a door without a hand scanner
    // plays the sound 1 s later.
    if (hand.empty() && room2pdDoor && opened) {
        Invoke("VYR106Play", Horror16Seconds);
    }
    ShowBoth(vyr173opens);
    ShareUse();
}

// Decides whether the player may use the door and gives the message and sound for the answer, so
// it should run once per use. A hand scanner decides alone; a checkpoint first needs some card and
// a working reader and then still goes through the level test. For `key` 3, card 2 is refused and
// card 3 passes.
bool DoorScript::PassesAccessRules()
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    const int card = hub != nullptr ? hub->UseKeyCard : 0;
    const Handle<AudioClip> failed = hub != nullptr ? hub->keyfailed : Handle<AudioClip>();
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    if (!hand.empty()) {
        if (hub == nullptr || hub->UseHand != hand) {
            Say("game.ds.dnaDenied", sounds != nullptr ? sounds->ScannerFailed : Handle<AudioClip>());
            return false;
        }
        Say("game.ds.dna", sounds != nullptr ? sounds->ScannerUse : Handle<AudioClip>());
        return true;
    }
    if (checkpoint || checkpoint2) {
        if (card == 0) {
            Say("game.ds.keyRequired", {});
            return false;
        }
        const GameObject* root = DoorNeighbours::MapRoot(scenes());
        const ChamberSeal* chamber = root != nullptr ? root->GetComponentInChildren<ChamberSeal>(true) : nullptr;
        // `checkpoint2` takes precedence when both flags are set: its reader is dead while the
        // chamber is not closed and works when there is no chamber. The other checkpoint follows
        // the hub's lockdown flag.
        const bool dead = checkpoint2 ? chamber != nullptr && !chamber->closed() : hub != nullptr && hub->lczlockdown;
        if (dead) {
            Say("game.ds.keyNothing", failed);
            return false;
        }
    }
    if (key <= 0) {
        // A plain button needs no card and shows no text, hence the null message.
        Say(nullptr, hub != nullptr ? hub->pressed : Handle<AudioClip>());
        return true;
    }
    if (card == 0) {
        Say("game.ds.needKey", {});
        return false;
    }
    // The VYR-860 item counts as a card below every level.
    if (card < key) {
        Say("game.ds.highKey", failed);
        return false;
    }
    Say("game.ds.keyEntered", hub != nullptr ? hub->keyentered : Handle<AudioClip>());
    return true;
}

// Text and sound are independent: a null message plays only the clip, and an empty clip shows only
// the text.
void DoorScript::Say(const char* message, const Handle<AudioClip>& clip)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get(); hub != nullptr && message != nullptr) {
        hub->ShowText(GameText(message));
    }
    // A new clip cuts the one before.
    if (AudioSource* source = aud2.Get(); source != nullptr && clip) {
        source->clip = clip;
        source->Play();
    }
}

void DoorScript::CallElevator()
{
    DoorElevator* car = Elevator();
    // A car with time left on its timer is still travelling and is not called again, nor is it
    // called while `ntf` holds the door.
    if (car != nullptr && !ntf && car->timer() <= 0.0F) {
        car->Call();
    }
}

void DoorScript::ShowBoth(bool vyr173opens)
{
    if (DoorScript* leaf = SecondDoor.Get()) {
        // The leaf is shown with its ordinary sound, so the special opening clip comes from the
        // used door alone.
        leaf->UpdateDoorState(false);
    }
    UpdateDoorState(vyr173opens);
}

void DoorScript::OpenNTF()
{
    // Only the host or a game without a session opens the door here; a pure client gets the result
    // from `SendToAll`.
    if (OnRemoteClient() || vyr860door) {
        return;
    }
    // Set before `UpdateDoorState`, which reads it to start the 7 s closing. `opened` is set and
    // not flipped, so a second call leaves the door open.
    ntf = true;
    opened = true;
    timer = ChangedTimer;
    if (DoorScript* leaf = SecondDoor.Get()) {
        leaf->opened = true;
        leaf->UpdateDoorState(false);
        // The leaf does not get `ntf` itself; this flag makes the door's own countdown close both.
        closesSecondDoor = true;
    }
    UpdateDoorState(false);
    SendToAll();
}

void DoorScript::Open049()
{
    if (OnRemoteClient() || vyr860door) {
        return;
    }
    // Works like `ntf` in `OpenNTF`, but selects the 2 s closing without a siren, unless the door
    // is a checkpoint or `lockroom` door.
    vyr049 = true;
    opened = true;
    timer = ChangedTimer;
    if (DoorScript* leaf = SecondDoor.Get()) {
        leaf->opened = true;
        leaf->UpdateDoorState(false);
        closesSecondDoor = true;
    }
    UpdateDoorState(false);
    SendToAll();
}

void DoorScript::VYR106Play()
{
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    if (sounds != nullptr) {
        DoorNeighbours::PlayerOneShot(scenes(), LoadFiles::GetClip(sounds->HorrorSFX, "Horror16"));
    }
    // Cleared even when there was no sound to play, so later openings do not ask for it again.
    room2pdDoor = false;
}

// A door without a code and a sealed one ("0") refuse every entry. "AccessCode" and "MTCode" are
// replaced by the hub's current codes, while other text is itself the code: `keyCode` "4821"
// accepts only "4821". A hub code that is not set refuses too.
bool DoorScript::AcceptsCode(const std::string& typed) const
{
    if (keyCode.empty() || keyCode == "0") {
        return false;
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    std::string expected = keyCode;
    if (keyCode == "AccessCode" || keyCode == "MTCode") {
        expected = hub == nullptr ? std::string() : keyCode == "AccessCode" ? hub->AccessCode : hub->MTCode;
    }
    return !expected.empty() && typed == expected;
}

// The forest doors

void DoorScript::UseForestDoor()
{
    SceneManager& world = scenes();
    RoomTemplates* hub = RoomTemplates::instance.Get();
    GameObject* player = FindLocalPlayer(world);
    const int card = hub != nullptr ? hub->UseKeyCard : 0;
    // `key` gives the direction of a forest door: 1 leads in and needs the VYR-860 item in use, 2
    // and 3 lead out and need nothing.
    const bool entrance = key == 1 && card == VYR860Item;
    const bool exit = key == 2 || key == 3;
    if (!entrance && !exit) {
        if (hub != nullptr) {
            hub->ShowText(GameText("game.ds.vyr860.needKey"));
        }
        DoorNeighbours::PlayerOneShot(world, WoodenDoorClip("Budge"));
        return;
    }
    std::string target;
    if (entrance) {
        const GameObject* exit1 = world.Find("VYR860Exit1");
        const GameObject* exit2 = world.Find("VYR860Exit2");
        // The player enters at the spawn point that belongs to the nearer exit. If the player or
        // an exit is missing, the second point is taken.
        const bool nearerFirst = player != nullptr && exit1 != nullptr && exit2 != nullptr &&
                                 glm::distance(player->transform().position(), exit1->transform().position()) <
                                     glm::distance(player->transform().position(), exit2->transform().position());
        target = nearerFirst ? "VYR860SpawnPoint1" : "VYR860SpawnPoint2";
    } else {
        // The way back leads into the forest room, which may be culled.
        if (const GameObject* root = DoorNeighbours::MapRoot(world)) {
            for (const Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
                if (room->roomName == "room860" && room->GetComponent<LevelObject>() != nullptr) {
                    // Done before the exit point is searched below, so the room is active when the
                    // player arrives.
                    room->gameObject().SetActive(true);
                }
            }
        }
        target = key == 2 ? "VYR860Exit1" : "VYR860Exit2";
    }
    // Without the point or the player there is no move, yet the steps below still run.
    if (const GameObject* point = world.Find(target); point != nullptr && player != nullptr) {
        player->transform().SetPosition(point->transform().position());
    }
    if (Blink* blink = world.FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(ForestBlackSeconds);
    }
    if (hub != nullptr) {
        hub->roomName = entrance ? "VYR860" : "room860";
    }
    if (MusicRequests* music = world.FindObjectOfType<MusicRequests>()) {
        music->WhatPlay(entrance ? "8601" : "zone3");
    }
    DoorNeighbours::PlayerOneShot(world, WoodenDoorClip(entrance ? "Open" : "Close"));
    DoorNeighbours::SetBackdrop(world, entrance ? ForestBackdrop : ExitBackdrop);
    if (DoorActivation* activation = world.FindObjectOfType<DoorActivation>()) {
        // Comes last, when the player already stands at the new place and the hub has the new room
        // name.
        activation->Check();
    }
}

// The duplicate check

void DoorScript::CheckDoorGeneration() { CheckDoorGeneration(GeneratedDoors(scenes())); }

void DoorScript::CheckDoorGeneration(const GeneratedDoors& generated)
{
    DoorScript* nearest = generated.NearestWithin(*this, transform().position(), TwinDistance);
    NearestDoor = nearest;
    // No other placed door within 1 unit: this one stands alone and is sealed shut, but it stays
    // and may cut the navigation mesh.
    if (nearest == nullptr) {
        ReleaseCarving();
        Seal();
        return;
    }
    // With equal numbers neither door would be the lower one and both would stay. This door draws
    // again and nothing is destroyed in this pass.
    if (RandomForDoorGeneration == nearest->RandomForDoorGeneration) {
        RandomForDoorGeneration = Random::Shared().Range(1, RedrawEnd);
        Log::Error("ERROR! My Random is " + std::to_string(RandomForDoorGeneration) + " Nearest Door Random is " +
                   std::to_string(nearest->RandomForDoorGeneration));
        ReleaseCarving();
        return;
    }
    // The lower number gives way: with 120 against 450, the door with 120 is destroyed and the one
    // with 450 reaches the last line. The destroyed door's carving is not released.
    if (RandomForDoorGeneration < nearest->RandomForDoorGeneration) {
        scenes().Destroy(PlacedDoor());
        return;
    }
    ReleaseCarving();
}

GameObject& DoorScript::PlacedDoor() const
{
    // A placed door is its template's whole tree, whose networked root may sit above the object carrying the
    // script; removing only the script's object would leave an empty, never-spawned root behind.
    for (Transform* node = &transform(); node != nullptr; node = node->parent()) {
        if (node->gameObject().GetComponent<NetworkObject>() != nullptr) {
            return node->gameObject();
        }
    }
    // Without a networked object on the way up, the door's own object is all there is to remove.
    return gameObject();
}

void DoorScript::Seal()
{
    // "0" is the mark of a sealed door: `AcceptsCode` refuses it, `CmdOpenDoor` drops calls for it
    // and `WriteSpawnState` passes it on to joining clients.
    keyCode = "0";
    DoorNeighbours::ShowLockedFaces(gameObject());
    if (AudioSource* own = aud2.Get()) {
        scenes().Destroy(*own);
        // Emptied with the source, so `Say` has nothing left to play on.
        aud2 = nullptr;
    }
    // Set before `miniFix`, which takes its target from `opened`.
    opened = false;
    miniFix();
}

// Networking

bool DoorScript::OnRemoteClient() const { return IsClient() && !IsServer(); }

DoorRelay* DoorScript::relay() const
{
    Component* room = roomObject.Get();
    // The room is held as a plain component, so the cast finds out whether it can relay. Null
    // sends the door over its own network object.
    return room != nullptr ? dynamic_cast<DoorRelay*>(room) : nullptr;
}

bool DoorScript::SecondOpened() const
{
    const DoorScript* leaf = SecondDoor.Get();
    return leaf != nullptr && leaf->opened;
}

void DoorScript::DeclareRemoteCalls(RemoteCalls& calls)
{
    // `CallServer` and `CallEveryone` use these same strings, so both sides have to change
    // together.
    calls.ToServer("CmdOpenDoor", &DoorScript::CmdOpenDoor);
    calls.ToClients("TargetSetOpenState", &DoorScript::TargetSetOpenState);
    calls.ToClients("TargetSetSecOpenState", &DoorScript::TargetSetSecOpenState);
}

// A door that is no spawned networked object (a forest door, a door of a room read from a map file) keeps its
// uses to itself: there is nothing to send them on.
void DoorScript::SendToAll()
{
    // The relay is asked first: a door of a room sends through the room even though it is not
    // spawned itself.
    if (DoorRelay* room = relay()) {
        room->SendToClients(*this);
        return;
    }
    if (!IsServer() || !IsSpawned()) {
        return;
    }
    (void)CallEveryone("TargetSetOpenState", opened);
    // The leaf's state is a call of its own, sent only for a paired door.
    if (SecondDoor) {
        (void)CallEveryone("TargetSetSecOpenState", SecondOpened());
    }
}

void DoorScript::ShareUse()
{
    if (OnRemoteClient()) {
        // A pure client reports to the host only; other peers broadcast, and `SendToAll` returns
        // by itself when there is no session.
        SendToHost();
    } else {
        SendToAll();
    }
}

void DoorScript::SendToHost()
{
    if (DoorRelay* room = relay()) {
        room->SendToServer(*this);
        return;
    }
    if (!IsSpawned()) {
        return;
    }
    (void)CallServer("CmdOpenDoor", opened, SecondOpened());
}

void DoorScript::CmdOpenDoor(ClientId sender, bool openState, bool secOpenState)
{
    const std::string from = "client " + std::to_string(sender);
    const double now = scenes().time().realtimeSinceStartup();
    // The host applies its own uses directly in `UseDoor`, so a call in its name, or one on a peer
    // that is not the server, is dropped.
    if (sender == kHostClientId || !IsServer()) {
        Drops().Warn("door calls from " + from, "a door state off the host",
                     "DoorScript on '" + name() + "': CmdOpenDoor from " + from + " dropped: only the host takes it",
                     now);
        return;
    }
    // A sealed door stays closed, a forest door has no state to set, and a door with a relay gets
    // its states through `ReceiveRelayed`.
    if (vyr860door || keyCode == "0" || relay() != nullptr) {
        Drops().Warn("door calls from " + from, "a door state for a door that takes none",
                     "DoorScript on '" + name() + "': CmdOpenDoor from " + from +
                         " dropped: the door is sealed, a forest door or changed through its room",
                     now);
        return;
    }
    timer = ChangedTimer;
    TakeState(openState);
    if (DoorScript* leaf = SecondDoor.Get()) {
        leaf->timer = ChangedTimer;
        leaf->TakeState(secOpenState);
    }
}

void DoorScript::TargetSetOpenState(ClientId /*sender*/, bool openState)
{
    // The host's own broadcast comes back to it.
    if (IsServer()) {
        return;
    }
    // Lets a client hear the sound 1 s after another peer's opening too; `VYR106Play` then clears
    // the flag on this peer.
    if (room2pdDoor && openState) {
        Invoke("VYR106Play", Horror16Seconds);
    }
    TakeState(openState);
}

void DoorScript::TargetSetSecOpenState(ClientId /*sender*/, bool openState)
{
    DoorScript* leaf = SecondDoor.Get();
    if (IsServer() || leaf == nullptr) {
        return;
    }
    leaf->TakeState(openState);
}

// The way in for a state that came through the room's relay. It covers this door alone and leaves
// the paired leaf untouched.
void DoorScript::ReceiveRelayed(bool openState)
{
    timer = ChangedTimer;
    TakeState(openState);
}

// The peers send full states, the same one again too (a joining client gets every door's): a state the door
// already has shows nothing new, and replaying its sound and lock would only keep it from being used. A hidden
// door is aligned by its enable step.
void DoorScript::TakeState(bool openState)
{
    // Compared before `opened` is overwritten. A hidden door still stores the new state, so
    // `OnEnable` can pose it correctly.
    const bool changed = opened != openState;
    opened = openState;
    if (changed && gameObject().activeInHierarchy()) {
        UpdateDoorState(false);
    }
}

// Three bytes in the order `ReadSpawnState` takes them: an open, placed, unsealed door writes 1,
// 1, 0. Only the seal is sent and not the code itself.
void DoorScript::WriteSpawnState(BinaryWriter& state)
{
    state.WriteByte(opened ? 1 : 0);
    state.WriteByte(DoorGeneration ? 1 : 0);
    state.WriteByte(keyCode == "0" ? 1 : 0);
}

void DoorScript::ReadSpawnState(BinaryReader& state)
{
    std::uint8_t openByte = 0;
    std::uint8_t generated = 0;
    std::uint8_t sealed = 0;
    // All three bytes are read and checked before a field changes, so a short or odd message such
    // as 1, 1, 2 leaves the door exactly as it was.
    if (!state.ReadByte(openByte) || !state.ReadByte(generated) || !state.ReadByte(sealed) || openByte > 1 ||
        generated > 1 || sealed > 1) {
        Log::Warning("DoorScript on '" + name() + "': the host's door state is malformed; the door stays closed");
        return;
    }
    opened = openByte == 1;
    DoorGeneration = generated == 1;
    if (sealed == 1) {
        // Only the mark is set here. `Start` shows the seal of a placed door on a client, so this
        // has to be read before it runs.
        keyCode = "0";
    }
}

// The elevator

DoorElevator* DoorScript::Elevator() const
{
    const GameObject* car = elev.Get();
    return car != nullptr ? car->GetComponent<DoorElevator>() : nullptr;
}

// Tests only that a car object is named. If that object has no `DoorElevator`, this is still true
// while the timer and the floor below read 0.
bool DoorScript::hasElevator() const { return static_cast<bool>(elev); }

float DoorScript::elevatorTimer() const
{
    const DoorElevator* car = Elevator();
    // Without a car the 0 reads as a cabin that is not travelling.
    return car != nullptr ? car->timer() : 0.0F;
}

int DoorScript::elevatorFloor() const
{
    const DoorElevator* car = Elevator();
    return car != nullptr ? car->i() : 0;
}

} // namespace facility
