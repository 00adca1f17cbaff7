/*
 * Drives the Gate B finale through a chain of timed coroutines and some per-frame work. Start
 * assigns the clips, starts the first sounds and launches StartEvent, which leads into
 * alphaWarheadsPrepare, and that picks one of two warhead branches. The armed branch queues its
 * ending itself, while the other only sets failed, after which Update walks the squad in until
 * both figures stand and their ending is queued. The trap in OnTriggerEnter works beside this
 * chain. All three endings pass through wait and endingsDue to ShowDueEnding, which hands the
 * number to the end screen.
 */
#include "game/events/EXIT1.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/ParticleSystem.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/events/Apache.hpp"
#include "game/gameflow/EndScreen.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Blink.hpp"
#include "game/player/ScreenShake.hpp"

namespace facility {

namespace {

// The member pointer lets LoadClips fill all listed sources in one loop, so another source needs
// only a new row. music1 has no row, and LoadClips leaves its clip alone.
struct ClipOf {
    Handle<AudioSource> EXIT1::*source;
    bool fromMusic; // else from the gate's own list
    const char* name;
};

// Each name finds its clip first in its list by a contains-match.
constexpr ClipOf Clips[] = {
    {&EXIT1::music2, true, "GateB2"},
    {&EXIT1::alarm, false, "682Battle"},
    {&EXIT1::AW, false, "DetonatingAlphaWarheads"},
    {&EXIT1::AWFailed, false, "AlphaWarheadsFail"},
    {&EXIT1::Explode, false, "Nuke2"},
    {&EXIT1::siren, false, "Siren"},
    {&EXIT1::shoot, false, "Gunshot"},
};

void PlaySource(const Handle<AudioSource>& handle)
{
    if (AudioSource* source = handle.Get()) {
        source->Play();
    }
}

void StopSource(const Handle<AudioSource>& handle)
{
    if (AudioSource* source = handle.Get()) {
        source->Stop();
    }
}

void Show(const Handle<GameObject>& handle, bool shown)
{
    if (GameObject* object = handle.Get()) {
        object->SetActive(shown);
    }
}

void Shake(const SceneManager& scenes, float amount, float seconds)
{
    if (ScreenShake* shake = scenes.FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(amount, seconds);
    }
}

Apache* HelicopterOn(const Handle<GameObject>& handle)
{
    const GameObject* object = handle.Get();
    return object != nullptr ? object->GetComponent<Apache>() : nullptr;
}

Apache* HelicopterBelow(const Handle<GameObject>& handle)
{
    const GameObject* object = handle.Get();
    return object != nullptr ? object->GetComponentInChildren<Apache>(true) : nullptr;
}

// Turns the figure toward the player's x and z at its own height.
void Face(Transform& figure, const GameObject* player)
{
    if (player == nullptr) {
        return;
    }
    const Vector3 at = player->transform().position();
    figure.LookAt(Vector3(at.x, figure.position().y, at.z));
}

// Moves the figure straight toward its point; whether it stands within reach of it.
bool WalkTo(const Handle<CharacterController>& figure, const Handle<Transform>& point, float step)
{
    CharacterController* body = figure.Get();
    const Transform* target = point.Get();
    // A missing figure or point counts as not standing, so with a gap in the squad neither the
    // shots nor their ending follow.
    if (body == nullptr || target == nullptr) {
        return false;
    }
    Transform& moved = body->transform();
    // The step caps the distance of one frame: at SquadSpeed 2.0 a frame of 0.02 s moves the
    // figure by at most 0.04.
    moved.SetPosition(MoveTowards(moved.position(), target->position(), step));
    // Coming within AtPoint is enough to count as standing, but later calls still move the figure
    // until it is exactly on the point.
    return Distance(moved.position(), target->position()) <= EXIT1::AtPoint;
}

} // namespace

const ComponentType& EXIT1::StaticType()
{
    // wait schedules ShowDueEnding through Invoke by this string, so both spellings must stay the
    // same.
    static const ComponentType type =
        ComponentType::Define<EXIT1>("EXIT1").Method("ShowDueEnding", &EXIT1::ShowDueEnding);
    return type;
}

void EXIT1::VisitFields(FieldVisitor& fields)
{
    fields.Field("alarm", alarm);
    fields.Field("music1", music1);
    fields.Field("music2", music2);
    fields.Field("AW", AW);
    fields.Field("AWFailed", AWFailed);
    fields.Field("Explode", Explode);
    fields.Field("siren", siren);
    fields.Field("shoot", shoot);
    fields.Field("Player", Player);
    fields.Field("apache1", apache1);
    fields.Field("apache2", apache2);
    fields.Field("apache3", apache3);
    fields.Field("MTF1", MTF1);
    fields.Field("MTF2", MTF2);
    fields.Field("MTFpoint1", MTFpoint1);
    fields.Field("MTFpoint2", MTFpoint2);
    fields.Field("MTFDoor", MTFDoor);
    fields.Field("canvas", canvas);
    fields.Field("AWEnabled", AWEnabled);
    fields.Field("VYR173Contained", VYR173Contained);
    fields.Field("failed", failed);
    fields.Field("played", played);
    fields.Field("vyr173Ending", vyr173Ending);
}

void EXIT1::Start()
{
    // The clips have to be assigned before the two Play calls below, which would otherwise start
    // with whatever clip the sources held.
    LoadClips();
    PlaySource(alarm);
    PlaySource(music2);
    StartCoroutine(StartEvent());
    Player = scenes().FindWithTag("Player");
}

void EXIT1::LoadClips()
{
    const LoadFiles* registry = LoadFiles::instance.Get();
    if (registry == nullptr) {
        return;
    }
    const auto& sounds = registry->SelectedMod.sounds;
    for (const ClipOf& entry : Clips) {
        if (AudioSource* source = (this->*entry.source).Get()) {
            source->clip = LoadFiles::GetClip(entry.fromMusic ? sounds.Music : sounds.gateB, entry.name);
        }
    }
}

// Counted from the start, the waits add up to shakes at 0.1 s and 2.5 s, helicopters at 12 s, a
// shake at 16.5 s, the crash at 25.5 s, another shake at 26.8 s, and smoke with the warhead
// announcement at 29.5 s. Changing one wait moves everything after it.
Routine EXIT1::StartEvent()
{
    co_await WaitSeconds(0.1);
    Shake(scenes(), 0.5F, 0.3F);
    co_await WaitSeconds(2.4);
    Shake(scenes(), 0.5F, 0.2F);
    co_await WaitSeconds(9.5);
    Show(apache2, true);
    Show(apache3, true);
    co_await WaitSeconds(4.5);
    Shake(scenes(), 3.0F, 2.5F);
    co_await WaitSeconds(9.0);
    Apache* crashed = HelicopterOn(apache2);
    if (crashed != nullptr) {
        crashed->Crash();
    }
    Shake(scenes(), 2.0F, 1.5F);
    co_await WaitSeconds(1.3);
    Shake(scenes(), 2.5F, 2.0F);
    co_await WaitSeconds(2.7);
    // The helicopter is looked up again because 4 s have passed since the crash, and a pointer
    // held across the waits could be out of date.
    if (crashed = HelicopterOn(apache2); crashed != nullptr) {
        if (ParticleSystem* smoke = crashed->smoke.Get()) {
            smoke->gameObject().SetActive(true);
        }
    }
    Shake(scenes(), 4.0F, 2.0F);
    PlaySource(AW);
    StartCoroutine(alphaWarheadsPrepare());
}

Routine EXIT1::alphaWarheadsPrepare()
{
    co_await WaitSeconds(4.0);
    // apache2 is left out because StartEvent has already crashed it. apache1 needs the search
    // below the object, as its helicopter may sit on a child.
    for (Apache* helicopter : {HelicopterBelow(apache1), HelicopterOn(apache3)}) {
        if (helicopter != nullptr) {
            helicopter->Return();
        }
    }
    co_await WaitSeconds(8.0);
    PlaySource(siren);
    // The branch is chosen here, about 41.5 s after the start (29.5 + 4 + 8), so a change to
    // AWEnabled after this point has no effect on the outcome.
    StartCoroutine(AWEnabled ? alphaWarheadsEnabled() : alphaWarheadsDisabled());
}

Routine EXIT1::alphaWarheadsEnabled()
{
    co_await WaitSeconds(45.0);
    StopSource(siren);
    PlaySource(Explode);
    HideHudShowCanvas();
    wait(Detonation);
}

Routine EXIT1::alphaWarheadsDisabled()
{
    co_await WaitSeconds(30.0);
    StopSource(siren);
    PlaySource(AWFailed);
    // No ending is queued here. The flag makes Update call SquadWalksIn each frame, and the ending
    // waits for both figures to arrive.
    failed = true;
}

void EXIT1::Update()
{
    // Set anew each frame, so a far clip changed elsewhere does not last.
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = FarClip;
    }
    if (failed) {
        SquadWalksIn();
    }
    CrossFadeMusic();
}

void EXIT1::SquadWalksIn()
{
    const float step = SquadSpeed * time().deltaTime();
    const bool firstStands = WalkTo(MTF1, MTFpoint1, step);
    const bool secondStands = WalkTo(MTF2, MTFpoint2, step);
    if (firstStands) {
        // WalkTo returns true only after resolving the handle, which is why MTF1 is dereferenced
        // without another check; the same holds for MTF2 below.
        Face(MTF1->transform(), Player.Get());
        // The opened check keeps the later frames, in which the first figure still stands, from
        // working the door again.
        if (DoorScript* door = MTFDoor.Get(); door != nullptr && !door->opened) {
            door->UseDoor(true, false);
        }
    }
    if (secondStands) {
        Face(MTF2->transform(), Player.Get());
    }
    // Both figures keep standing in the following frames, so played limits the shots and the
    // queued ending to a single time.
    if (firstStands && secondStands && !played) {
        PlaySource(shoot);
        HideHudShowCanvas();
        wait(SquadShot);
        played = true;
    }
}

void EXIT1::CrossFadeMusic()
{
    AudioSource* fading = music1.Get();
    if (fading == nullptr || fading->volume <= 0.0F) {
        return;
    }
    // What music1 loses, music2 gains, so their sum stays level. At 0.5 per second a music1 at
    // volume 1.0 is silent after 2 s, and the check above then ends the fade.
    const float change = MusicFade * time().deltaTime();
    fading->volume -= change;
    if (AudioSource* rising = music2.Get()) {
        rising->volume += change;
    }
}

void EXIT1::OnTriggerEnter(Collider& other)
{
    // EXIT1ElevatorTrigger switches the figure off when the trap is not to happen, so its active
    // state decides whether contact counts.
    const GameObject* figure = vyr173Ending.Get();
    if (other.gameObject().CompareTag("Player") && figure != nullptr && figure->activeSelf()) {
        SpringTheTrap();
    }
}

// Relies on OnTriggerEnter having checked vyr173Ending, which is dereferenced here without a test.
// The blackout, sound and death are each skipped when their object is missing, but the ending is
// queued regardless.
void EXIT1::SpringTheTrap()
{
    if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
        blink->EnableBlackScreenForTime(TrapBlackout);
    }
    const LoadFiles* registry = LoadFiles::instance.Get();
    if (AudioSource* voice = vyr173Ending->GetComponent<AudioSource>(); voice != nullptr && registry != nullptr) {
        const auto& snaps = registry->SelectedMod.sounds.NeckSnapSFX;
        if (!snaps.empty()) {
            voice->PlayOneShot(snaps[static_cast<std::size_t>(Random::Range(0, static_cast<int>(snaps.size())))]);
        }
    }
    if (AnimTest* body = AnimTest::instance.Get()) {
        body->Death();
    }
    if (const EndScreen* screen = scenes().FindObjectOfType<EndScreen>(true)) {
        Show(screen->input, false);
    }
    wait(NeckSnap);
}

void EXIT1::HideHudShowCanvas()
{
    if (const EndScreen* screen = scenes().FindObjectOfType<EndScreen>(true)) {
        Show(screen->input, false);
    }
    Show(canvas, true);
}

// Timed calls run while the finale is still switched off, so the trap's ending comes before the start as well.
void EXIT1::wait(int ending)
{
    // The delay is the same for each ending, so calls come due in the order they were queued, and
    // taking from the front in ShowDueEnding matches each call with its own number.
    endingsDue.push_back(ending);
    Invoke("ShowDueEnding", EndingDelay);
}

void EXIT1::ShowDueEnding()
{
    if (endingsDue.empty()) {
        return;
    }
    const int ending = endingsDue.front();
    endingsDue.pop_front();
    // The canvas shown by HideHudShowCanvas has to go before the end screen appears. After the
    // trap, which does not show it, this changes nothing.
    Show(canvas, false);
    if (EndScreen* screen = scenes().FindObjectOfType<EndScreen>(true)) {
        screen->Show(ending);
    } else {
        Log::Warning("EXIT1: no end screen for ending " + std::to_string(ending));
    }
}

} // namespace facility
