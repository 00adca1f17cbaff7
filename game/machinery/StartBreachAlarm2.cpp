/*
 * Runs the breach alarm from the moment Play is called: it asks the ambience for its scripted
 * announcement, starts the loop and launches a timed chain of voices. Awake fills the voice list
 * and the loop's clip, so it has to run before Play. VoiceChain consumes the list from the front,
 * and Shake reads the front entry for its length, so the two depend on when entries are removed.
 * Once the list is empty, the chain destroys both audio sources and the component.
 */
#include "game/machinery/StartBreachAlarm2.hpp"

#include <string>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/StartBreachSounds.hpp"
#include "game/player/ScreenShake.hpp"

namespace facility {

namespace {

constexpr std::string_view LoopName = "Alarm";
constexpr std::string_view ShakingVoice = "Alarm2_8";

float LengthOf(const Handle<AudioClip>& clip) { return clip ? clip->length() : 0.0F; }

// The loop is the clip named "Alarm" with or without the content's audio extension; the last such one wins.
Handle<AudioClip> LoopClip(const std::vector<Handle<AudioClip>>& clips, const std::string& extension)
{
    // Accepts the extension with or without its dot: "wav" and ".wav" both give "Alarm.wav", and
    // an empty one leaves the bare name.
    const std::string dotted = extension.empty() || extension.front() == '.' ? extension : "." + extension;
    const std::string names[] = {std::string(LoopName), std::string(LoopName) + ".ogg", std::string(LoopName) + dotted};
    Handle<AudioClip> found;
    for (const Handle<AudioClip>& clip : clips) {
        if (clip && std::ranges::find(names, clip->name()) != std::end(names)) {
            found = clip;
        }
    }
    return found;
}

} // namespace

const ComponentType& StartBreachAlarm2::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<StartBreachAlarm2>("StartBreachAlarm2").Method("Play", &StartBreachAlarm2::Play);
    return type;
}

void StartBreachAlarm2::VisitFields(FieldVisitor& fields)
{
    fields.Field("Alarm2", Alarm2);
    fields.Field("source", source);
    fields.Field("alarmSource", alarmSource);
}

void StartBreachAlarm2::Awake()
{
    const LoadFiles* registry = LoadFiles::instance.Get();
    if (registry == nullptr) {
        return;
    }
    const GameModSounds& sounds = registry->SelectedMod.sounds;
    Alarm2 = sounds.Alarm2SFX;
    if (AudioSource* loop = alarmSource.Get()) {
        loop->clip = LoopClip(sounds.AlarmSFX, registry->fileExtensionAudio);
    }
}

void StartBreachAlarm2::Play()
{
    if (StartBreachSounds* ambience = scenes().FindObjectOfType<StartBreachSounds>(true)) {
        ambience->PlayScripted();
    }
    if (AudioSource* loop = alarmSource.Get()) {
        loop->Play();
    }
    StartCoroutine(VoiceChain());
}

Routine StartBreachAlarm2::VoiceChain()
{
    co_await WaitSeconds(ChainDelay);
    while (!Alarm2.empty()) {
        const Handle<AudioClip> voice = Alarm2.front();
        if (AudioSource* speaker = source.Get(); speaker != nullptr && voice) {
            speaker->PlayOneShot(voice);
        }
        // A substring match, so a name that carries an extension, such as "Alarm2_8.ogg", also
        // counts.
        if (voice && voice->name().find(ShakingVoice) != std::string::npos) {
            StartCoroutine(Shake());
        }
        co_await WaitSeconds(LengthOf(voice));
        // The entry leaves only after its length has passed, so Shake still finds it at the front
        // 1.8 s in if the clip is longer than that. A null entry waits 0 s and is dropped.
        Alarm2.erase(Alarm2.begin());
    }
    if (AudioSource* speaker = source.Get()) {
        scenes().Destroy(*speaker);
    }
    // The loop may already be gone, since OnTriggerEnter destroys it, so the handle is checked
    // again here.
    if (AudioSource* loop = alarmSource.Get()) {
        scenes().Destroy(*loop);
    }
    scenes().Destroy(*this);
}

Routine StartBreachAlarm2::Shake()
{
    co_await WaitSeconds(ShakeDelay);
    if (ScreenShake* shake = scenes().FindObjectOfType<ScreenShake>()) {
        shake->ShakeCamera(ShakeAmount, Alarm2.empty() ? 0.0F : LengthOf(Alarm2.front()));
    }
}

void StartBreachAlarm2::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag("Player")) {
        return;
    }
    if (AudioSource* loop = alarmSource.Get()) {
        scenes().Destroy(*loop);
    }
}

} // namespace facility
