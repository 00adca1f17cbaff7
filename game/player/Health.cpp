/*
 * Keeps the player's blood loss and injuries and runs what follows from them: blur, camera angle,
 * forced crouch, death and the trip to the pocket dimension. Damage calls add to the two numbers
 * and end in CheckHealth, the single caller of Die; deathPending holds it to one death until blood
 * loss is back under the threshold or Respawn runs. A tick scheduled in Start lets injuries feed
 * blood loss and recomputes the blur and the angle from both, so a value set elsewhere may last
 * only until the next tick. The death screen and the transfers are coroutines that look their
 * helpers up again after a wait.
 */
#include "game/player/Health.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/interfaces/DeathScreen.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/PlayerScreen.hpp"
#include "game/player/ScreenShake.hpp"
#include "game/player/Stamina.hpp"
#include "game/player/WakeUp.hpp"
#include "game/player/WornItems.hpp"

namespace facility {

namespace {

constexpr double TickSeconds = 0.5;
constexpr double DeathScreenDelay = 4.0;
// Matches the tick's own formula at blood loss 100 without injuries: 100 / 108.695 is about 0.92.
constexpr float DeathBlur = 0.92F;
constexpr float CaptureBlur = 0.8F;
constexpr float ForcedCrouch = 60.0F;
constexpr float WarningEnd = 62.0F;
constexpr float InjuryCap = 4.0F;
constexpr float DeadlyInjuries = 5.0F;
constexpr float PocketDimensionRoll = 15.0F;
constexpr float PocketDimensionWalkSpeed = 1.5F;
constexpr float PocketDimensionArrivalHeight = 1.6F;
// Serves both as the room name the hub reports and as the name of the scene object the player is
// moved to, so the two have to stay the same.
constexpr std::string_view PocketDimensionRoom = "room2pd";
constexpr float OpeningSequenceFarClip = 120.0F;
constexpr float DirectPlayCover = 0.2F;

MotionBlur* BlurBelow(const GameObject& player) { return player.GetComponentInChildren<MotionBlur>(true); }

void ShowOnHud(const std::string& text)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(text);
    }
}

bool PlayerIsIn(std::string_view room)
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    return hub != nullptr && hub->roomName == room;
}

} // namespace

Handle<Health> Health::instance;
bool Health::notarget = false;

const ComponentType& Health::StaticType()
{
    // Start schedules HealthUpdate by this string, so renaming it here means renaming it there
    // too.
    static const ComponentType type = ComponentType::Define<Health>("Health")
                                          .Method("HealthUpdate", &Health::HealthUpdate)
                                          .Method("TeleportToPD", &Health::TeleportToPD);
    return type;
}

// pdEnter and bloodDropsSound are not listed because Start takes them from the selected content.
void Health::VisitFields(FieldVisitor& fields)
{
    fields.Field("Bloodloss", Bloodloss);
    fields.Field("Injuries", Injuries);
    fields.Field("HealTimer", HealTimer);
    fields.Field("noBlurChange", noBlurChange);
    fields.Field("blurAmount", blurAmount);
    fields.Field("deathMSG", deathMSG);
    fields.Field("godmode", godmode);
    fields.Field("bloodDrops", bloodDrops);
    fields.Field("bloodDropSpawn", bloodDropSpawn);
    fields.Field("bloodDropTransform", bloodDropTransform);
    fields.Field("noBloodDrop", noBloodDrop);
}

void Health::Start()
{
    // Another player's body can carry this component as well; only the local one may become the
    // shared instance.
    if (IsLocalPlayer(gameObject())) {
        instance = this;
    }
    playerMovements = AnimTest::instance;
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        pdEnter = content->SelectedMod.sounds.PocketDimensionEnterSFX;
        bloodDropsSound = content->SelectedMod.sounds.DripSFX;
    }
    InvokeRepeating("HealthUpdate", TickSeconds, TickSeconds);
    // The game start may have switched the controllers off before the body started (they stay off until the
    // first tap); that choice holds over the start's default of on.
    begun = true;
    SetMovementEnabled(heldMovement.value_or(true));
    SetCharacterControllerEnabled(heldCollider.value_or(true));
}

// Clears the shared handle only when it points here, so disabling another player's body leaves the
// local player's instance in place.
void Health::OnDisable()
{
    if (instance.Get() == this) {
        instance = {};
    }
}

bool Health::isLocalPlayer() const { return IsLocalPlayer(gameObject()); }

// Before Start the choice is both applied and remembered, since Start sets the controller once
// more and would otherwise switch it on. After Start nothing is remembered.
// SetCharacterControllerEnabled follows the same scheme.
void Health::SetMovementEnabled(bool on)
{
    if (!begun) {
        heldMovement = on;
    }
    if (auto* controller = GetComponent<FirstPersonController>()) {
        controller->SetEnabled(on);
    }
}

void Health::SetCharacterControllerEnabled(bool on)
{
    if (!begun) {
        heldCollider = on;
    }
    if (auto* collider = GetComponent<CharacterController>()) {
        collider->SetEnabled(on);
    }
}

void Health::BeginOpeningSequence(GameObject& intro)
{
    PlayWakeUp(intro);
    if (auto* fog = GetComponent<PlayerFog>()) {
        fog->SetEnabled(false);
    }
    PlayerScreen::SetFarClipPlane(gameObject(), OpeningSequenceFarClip);
}

// The camera motion plays the intro's wake-up clip, and the intro waits for it to end.
void Health::PlayWakeUp(GameObject& intro)
{
    WakeUp* wakeUp = intro.GetComponentInChildren<WakeUp>(true);
    AnimTest* motion = movements();
    const auto* library = scenes().services().Find<AnimationLibrary>();
    // All three are needed: the intro object names the clip, the library holds it and the camera
    // motion plays it. If one is absent, WakeUpAnim stays as it was.
    if (wakeUp == nullptr || motion == nullptr || library == nullptr) {
        return;
    }
    AnimationClip* clip = library->FindClip(wakeUp->clip);
    if (clip == nullptr) {
        Log::Warning("No wake-up animation named " + wakeUp->clip);
        return;
    }
    auto& animation = motion->gameObject().AddComponent<Animation>();
    animation.AddClip(clip, wakeUp->clip);
    animation.Play(wakeUp->clip);
    // Hands the intro the animation it has to watch. This comes last, so the intro never gets one
    // whose clip has not been started.
    wakeUp->WakeUpAnim = &animation;
}

void Health::BeginDirectPlay()
{
    if (DoorActivation* doors = GetComponent<DoorActivation>()) {
        // DoorActivation is used here as an interface that does not offer SetEnabled, so the cast
        // reaches the component behind it. It is enabled before its objects are updated.
        if (auto* behaviour = dynamic_cast<Behaviour*>(doors)) {
            behaviour->SetEnabled(true);
        }
        doors->updateObjects();
    }
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(DirectPlayCover);
    }
}

// Damage counts fully as blood loss and a tenth as injuries: 20 damage adds 20 and 2.0, and those
// injuries are enough to keep the player bleeding on later ticks. Clearing noBloodDrop allows
// blood decals and the blood loss warning again.
void Health::ChangeHealth(float damage, const std::string& DeathMSG)
{
    if (godmode) {
        return;
    }
    Bloodloss += damage;
    Injuries += damage / 10.0F;
    noBloodDrop = false;
    CheckHealth(DeathMSG);
}

// Same arithmetic as ChangeHealth, but the flag it sets silences the decals in Bleed and the
// warning in HealthUpdate until some other damage clears it. Blood loss from injuries goes on
// regardless.
void Health::ChangeHealthWithoutBlood(float damage, const std::string& DeathMSG)
{
    if (godmode) {
        return;
    }
    Bloodloss += damage;
    Injuries += damage / 10.0F;
    noBloodDrop = true;
    CheckHealth(DeathMSG);
}

// Also to be called after writing Bloodloss directly, as Inventory does. The message is stored
// even when the player survives, and a result below the threshold re-arms the death sequence.
void Health::CheckHealth(const std::string& DeathMSG)
{
    if (godmode) {
        return;
    }
    deathMSG = DeathMSG;
    if (Bloodloss < DeathThreshold) {
        deathPending = false;
        return;
    }
    // One death sequence per death: later fatal hits only change the message the death screen shows.
    if (deathPending) {
        return;
    }
    deathPending = true;
    Die();
}

void Health::Die()
{
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        PlayOnPlayer(LoadFiles::GetClip(content->SelectedMod.sounds.DamageSFX, "Damage1"));
    }
    if (AnimTest* fall = movements()) {
        fall->Death();
    }
    // With the collider off the body no longer takes part in character collisions while it lies in
    // the death pose; Respawn turns it on again.
    SetCharacterControllerEnabled(false);
    if (const GM* difficulty = scenes().FindObjectOfType<GM>(); difficulty != nullptr && difficulty->hard) {
        DeleteSaveOnHardest();
    }
    if (MotionBlur* blur = BlurBelow(gameObject())) {
        blur->blurAmount = DeathBlur;
    }
    // The handle is kept so that Respawn can cancel the screen during its delay.
    deathScreen = StartCoroutine(ShowDeathScreen());
}

void Health::Respawn()
{
    Bloodloss = 0.0F;
    Injuries = 0.0F;
    HealTimer = 0.0F;
    if (deathScreen) {
        StopCoroutine(deathScreen);
        deathScreen = {};
    }
    // Without this reset CheckHealth would still see a death in progress, and a fatal hit before
    // the next harmless check would start nothing.
    deathPending = false;
    if (AnimTest* camera = movements()) {
        camera->Return();
    }
    SetCharacterControllerEnabled(true);
    SetMovementEnabled(true);
}

Routine Health::ShowDeathScreen()
{
    co_await WaitSeconds(DeathScreenDelay);
    // The wait is over, so there is nothing left for Respawn to stop. The message is read only
    // now, which is why a later fatal hit can still change it.
    deathScreen = {};
    if (DeathScreen* screen = scenes().FindObjectOfType<DeathScreen>(true)) {
        screen->Show(deathMSG);
    } else {
        Log::Warning("There is no death screen to show: " + deathMSG);
    }
}

// The saved game and the backup kept beside it are found by listing the saves folder and comparing whole file
// names, so a name never becomes part of a path.
void Health::DeleteSaveOnHardest()
{
    const auto* folders = scenes().services().Find<ContentFolders>();
    if (folders == nullptr) {
        return;
    }
    const SavedGames* service = scenes().FindObjectOfType<SavedGames>();
    const std::string file =
        WithExtension(service != nullptr ? service->CurrentSaveName() : std::string(), SaveGameExtension);
    const std::string backup = BackupPath(file).string();
    const std::filesystem::path saves = folders->persistent / SaveGameFolder;
    std::error_code error;
    // Creating the folder first means that a player who has never saved gets an empty listing
    // instead of an error.
    std::filesystem::create_directories(saves, error);
    if (error) {
        Log::Error("Cannot create the saves folder: " + error.message());
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(saves, error)) {
        const std::string name = entry.path().filename().string();
        if (name != file && name != backup) {
            continue;
        }
        // Each removal has its own error code, so a failure on the save is logged and the backup
        // is still tried.
        std::error_code removal;
        std::filesystem::remove(entry.path(), removal);
        if (removal) {
            Log::Error("Cannot delete the saved game " + name + ": " + removal.message());
        }
    }
}

// One tick. The order matters: healing and the pocket dimension change the injuries first,
// bleeding then uses them, and the crouch, blur, angle and death test work on the resulting blood
// loss.
void Health::HealthUpdate()
{
    // The timer counts seconds: a value of 10 lasts 20 ticks and takes about 3.0 off the injuries,
    // which stop at zero.
    if (HealTimer > 0.0F) {
        HealTimer -= 0.5F;
        Bloodloss = std::min(DeathThreshold, Bloodloss + 0.15F);
        Injuries = std::max(0.0F, Injuries - 0.15F);
    }
    // The pocket dimension wounds slowly: an unhurt player needs 400 ticks, about 200 seconds, to
    // reach the 1.0 at which bleeding starts.
    if (PlayerIsIn(PocketDimensionRoom)) {
        Injuries += 0.0025F;
    }
    if (Injuries >= 1.0F) {
        Bleed();
    }
    AnimTest* motion = movements();
    if (Bloodloss >= ForcedCrouch) {
        if (motion != nullptr) {
            motion->crouch = true;
        }
        // The warning shows once because blood loss is lifted out of the window: 60.3 becomes 62,
        // and the next tick no longer passes the test. A jump from 50 to 70 skips the text, though
        // the crouch is still forced.
        if (Bloodloss < WarningEnd && !noBloodDrop) {
            ShowOnHud(GameText("game.health.a1"));
            Bloodloss = WarningEnd;
        }
    }
    MotionBlur* blur = BlurBelow(gameObject());
    // The blur is left alone while noBlurChange is set or the blur component is in its pocket
    // dimension state. Otherwise blood loss 50 with injuries 2 gives 0.46 + 0.2, about 0.66.
    if (!noBlurChange && (blur == nullptr || !blur->inPD)) {
        blurAmount = Bloodloss / 108.695F + Injuries * 0.1F;
        if (blur != nullptr) {
            blur->blurAmount = blurAmount;
        }
    }
    if (motion != nullptr) {
        // Blood loss 50 with injuries 2 gives 2 + 4 = 6, so injuries tilt the view far more than
        // blood loss does.
        motion->addAngle = Bloodloss / 25.0F + Injuries * 2.0F;
    }
    // Bleeding can reach the threshold without a damage call, so the tick has to start that death
    // itself, with no message. Once the camera motion reports death, the check is not repeated.
    if (Bloodloss >= DeathThreshold && (motion == nullptr || !motion->death)) {
        CheckHealth("");
    }
}

// Runs only on ticks with injuries of at least 1. Blood loss grows by a tenth of the injuries, so
// injuries of 2 add 0.2 a tick, or 0.4 a second. The decal is a separate draw that may fail
// without affecting the loss.
void Health::Bleed()
{
    if (Bloodloss == 0.0F) {
        Bloodloss = 1.0F;
    }
    const WornItems worn = WornItems::Read(scenes());
    // Item 427 stops the loss both while it is in use and once its timer has reached 360; the
    // starting 1 above and the decals below do not depend on it.
    if (!worn.using427 && worn.timer427 < 360.0F) {
        Bloodloss += Injuries * 0.1F;
    }
    if (noBloodDrop || Bloodloss <= 0.0F) {
        return;
    }
    // The upper bound shrinks as injuries grow, so drops become more frequent: injuries of 1 give
    // 10 in 90, about 11 percent, and injuries of 4 give 10 in 60, about 17 percent.
    if (Random::Range(0.0F, 100.0F - 10.0F * Injuries) >= 10.0F || bloodDrops.empty()) {
        return;
    }
    dropDecal(bloodDrops[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bloodDrops.size())))]);
}

void Health::dropDecal(const std::string& spr)
{
    const GameObject* drop = bloodDropSpawn.Get();
    const Transform* at = bloodDropTransform.Get();
    if (drop != nullptr && at != nullptr) {
        GameObject& placed = scenes().Instantiate(*drop, at->position(), at->rotation());
        // The copy is switched on explicitly, so the original may be kept inactive in the scene.
        placed.SetActive(true);
        PlayerScreen::SetSprite(placed, spr);
    }
    // The sound does not depend on the decal: it plays even when there was no object or place to
    // drop one.
    if (!bloodDropsSound.empty()) {
        PlayOnPlayer(
            bloodDropsSound[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bloodDropsSound.size())))]);
    }
}

void Health::Shoot(float hitProb, int /*particles*/, bool instaKill, const std::string& dmsg)
{
    if (godmode) {
        return;
    }
    if (instaKill) {
        Bloodloss = DeathThreshold;
        CheckHealth(dmsg);
    }
    // A hit probability of 0.3 lets roughly three shots in ten through; a miss leaves injuries,
    // message and camera untouched.
    if (Random::Range(0.0F, 1.0F) > hitProb) {
        return;
    }
    // Stored before the wound because Kill passes on whatever message is held here.
    deathMSG = dmsg;
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(2.0F, 0.1F);
    }
    WoundByGunfire();
    // The deadly test has to come before the cap below, since capped injuries could never reach 5.
    // Injuries of 4 plus a wound of 1.2 make 5.2, which kills in one case out of two because the
    // upper bound of the draw is exclusive; a survivor goes back to 4.
    if (Injuries >= DeadlyInjuries && Random::Range(1, 3) == 1) {
        Kill();
    }
    Injuries = std::min(Injuries, InjuryCap);
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        PlayOnPlayer(content->SelectedMod.sounds.BullethitSFX);
    }
}

// The value of wearingVest picks the table of wounds, and each wound shows its text and adds a
// random amount of injuries. Values other than 1, 2 and 3 add nothing. Blood loss is not touched
// here; it follows from the injuries on later ticks.
void Health::WoundByGunfire()
{
    Stamina* stamina = scenes().FindObjectOfType<Stamina>();
    const auto wound = [this](std::string_view key, float least, float most) {
        ShowOnHud(GameText(key));
        Injuries += Random::Range(least, most);
    };
    const int vest = WornItems::Read(scenes()).wearingVest;
    if (vest == 1) {
        // Draws 1 to 8: five of the eight give a light wound, 6 and 7 a medium one and 8 the
        // heaviest. The light ones and the heaviest also empty the current stamina.
        const int draw = Random::Range(1, 9);
        if ((draw <= 5 || draw == 8) && stamina != nullptr) {
            stamina->ChangeCurrentStamina(0);
        }
        if (draw <= 5) {
            wound("game.shoot.msg1", 0.1F, 0.5F);
        } else if (draw == 6) {
            wound("game.shoot.msg2", 0.8F, 1.2F);
        } else if (draw == 7) {
            wound("game.shoot.msg3", 0.8F, 1.2F);
        } else {
            wound("game.shoot.msg4", 1.2F, 1.6F);
        }
    } else if (vest == 2 || vest == 3) {
        // Draws 1 to 9, so one shot in nine gives the heavier wound.
        if (Random::Range(1, 10) == 1) {
            if (stamina != nullptr) {
                stamina->ChangeCurrentStamina(std::max(0, stamina->m - 1));
            }
            wound("game.shoot.msg5", 0.8F, 1.1F);
        } else {
            wound("game.shoot.msg6", 0.1F, 0.5F);
        }
    }
}

void Health::Kill()
{
    Bloodloss = DeathThreshold;
    CheckHealth(deathMSG);
}

void Health::TeleportToPD() { StartCoroutine(CaptureIntoPocketDimension()); }

void Health::TeleportToPDNoAnim(const std::string& message) { StartCoroutine(TransferIntoPocketDimension(message)); }

// Time line: collapse at 0 s, black screen at 3 s, the move at 5 s, arrival at 10.5 s. The black
// screen lasts 7.5 s from the third second and so ends just at the arrival; changing one wait
// means adjusting the others.
Routine Health::CaptureIntoPocketDimension()
{
    if (MotionBlur* blur = BlurBelow(gameObject())) {
        blur->blurAmount = CaptureBlur;
    }
    if (AnimTest* fall = movements()) {
        fall->Death();
    }
    SetCharacterControllerEnabled(false);
    co_await WaitSeconds(3.0);
    if (VYR106AI* vyr106 = scenes().FindObjectOfType<VYR106AI>()) {
        vyr106->stop();
    }
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(7.5F);
    }
    co_await WaitSeconds(2.0);
    if (AnimTest* fall = movements()) {
        fall->Return();
    }
    EnterPocketDimension();
    co_await WaitSeconds(5.5);
    ArriveInPocketDimension();
}

// The message is taken by value because the caller's string may be gone by the time the coroutine
// resumes. The black screen lasts 6 s and the arrival comes at 5.5 s, so the switch stays hidden
// for another half second.
Routine Health::TransferIntoPocketDimension(std::string message)
{
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(6.0F);
    }
    EnterPocketDimension();
    co_await WaitSeconds(5.5);
    ArriveInPocketDimension();
    if (auto* body = GetComponent<Rigidbody>()) {
        body->WakeUp();
    }
    ShowOnHud(message);
}

// The hidden half of both transfers, to be called while the screen is black: it slows the player
// and moves the body. ArriveInPocketDimension has to follow to set the blur, the music and the
// collider.
void Health::EnterPocketDimension()
{
    if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
        music->Stop();
    }
    PlayOnPlayer(pdEnter);
    if (AnimTest* motion = movements()) {
        motion->ChangeRotation(PocketDimensionRoll);
    }
    if (Stamina* stamina = scenes().FindObjectOfType<Stamina>()) {
        stamina->run = false;
        stamina->ChangeMaxStamina(0);
    }
    if (auto* controller = GetComponent<FirstPersonController>()) {
        controller->m_RunSpeed = 0.0F;
        controller->m_WalkSpeed = PocketDimensionWalkSpeed;
    }
    if (const GameObject* pocket = scenes().Find(PocketDimensionRoom)) {
        transform().SetPosition(pocket->transform().position() + Vec3::up * PocketDimensionArrivalHeight);
    } else {
        Log::Warning("Cant Find: " + std::string(PocketDimensionRoom));
    }
    // Comes after the move, so the doors are checked from the new position.
    if (DoorActivation* doors = GetComponent<DoorActivation>()) {
        doors->Check();
    }
}

void Health::ArriveInPocketDimension()
{
    if (MotionBlur* blur = BlurBelow(gameObject())) {
        blur->InPD();
    }
    if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
        music->WhatPlay("pd");
    }
    SetCharacterControllerEnabled(true);
}

void Health::PlayOnPlayer(const Handle<AudioClip>& clip) const { ObjectSound::PlayOneShot(gameObject(), clip); }

// The camera motion may not exist yet when Start runs, so an empty handle is filled again on
// demand. The result can still be null, and callers have to test it.
AnimTest* Health::movements()
{
    if (!playerMovements) {
        playerMovements = AnimTest::instance;
    }
    return playerMovements.Get();
}

} // namespace facility
