/*
 * Picks one sound from the registry's table for the object the component sits on. Start passes the
 * table to Give, which tests two fixed names first and then goes by the type. Most choices end in
 * PlayOn, which sets the clip and plays it, while a checkpoint only hands its door a clip. The
 * component destroys itself after this, even when it found no registry or sound, so it acts once.
 */
#include "game/content/LoadSound.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

// The source gets the clip (none silences it) and plays.
void PlayOn(AudioSource* source, const Handle<AudioClip>& clip)
{
    // Callers pass the result of GetComponent unchecked, so an object without an audio source is
    // handled here.
    if (source == nullptr) {
        return;
    }
    source->clip = clip;
    source->Play();
}

} // namespace

const ComponentType& LoadSound::StaticType()
{
    static const ComponentType type = ComponentType::Define<LoadSound>("LoadSound");
    return type;
}

void LoadSound::VisitFields(FieldVisitor& fields)
{
    fields.Field("type", type);
    fields.Field("name", name);
}

void LoadSound::Start()
{
    if (const LoadFiles* registry = LoadFiles::instance.Get()) {
        Give(registry->SelectedMod.sounds, registry->fileExtensionAudio);
    } else {
        Log::Warning("LoadSound on " + gameObject().name() + " found no content registry");
    }
    scenes().Destroy(*this);
}

void LoadSound::Give(const GameModSounds& sounds, const std::string& extension)
{
    AudioSource* source = GetComponent<AudioSource>();
    // The fixed names come before the type: an object with this name gets the rumble even if its
    // type is Music.
    if (name == "VYR106Rumble") {
        PlayOn(source, LoadFiles::GetClip(sounds.PocketDimensionSFX, "Rumble"));
        return;
    }
    // The conversation's object plays the intro's rumble, not the conversation clip.
    if (name == "IntroScientistConversation") {
        PlayOn(source, LoadFiles::GetClip(sounds.IntroBangSFX, "Rumble"));
        return;
    }
    switch (type) {
    case RoomAmbience:
        PlayOn(source, LoadFiles::GetClip(sounds.RoomAmbience, name));
        return;
    case Music:
        PlayOn(source, LoadFiles::GetClip(sounds.Music, name));
        return;
    case Alarm:
        PlayOn(source, LoadFiles::GetClip(sounds.AlarmSFX, name));
        return;
    case Checkpoint:
        SetDoorSiren(sounds);
        return;
    case Alarm1:
        PlayEveryWholeAlarm(sounds, extension);
        return;
    default:
        return;
    }
}

// The extensions "wav" and ".wav" both lead to "Alarm.wav". Names must match in full, so "Alarm2"
// is passed over. If several clips match, each replaces the one before, and the last stays on the
// source.
void LoadSound::PlayEveryWholeAlarm(const GameModSounds& sounds, const std::string& extension)
{
    // A pack's clips keep their file extension: "Alarm.ogg", or "Alarm" + the pack's own audio extension.
    const std::string packAlarm = "Alarm" + (extension.starts_with('.') ? extension : "." + extension);
    AudioSource* source = GetComponent<AudioSource>();
    for (const Handle<AudioClip>& clip : sounds.AlarmSFX) {
        // An empty handle has no clip to ask for a name.
        if (!clip) {
            continue;
        }
        const std::string& clipName = clip->name();
        if (clipName == "Alarm" || clipName == "Alarm.ogg" || clipName == packAlarm) {
            PlayOn(source, clip);
        }
    }
}

void LoadSound::SetDoorSiren(const GameModSounds& sounds)
{
    DoorScript* door = GetComponent<DoorScript>();
    if (door == nullptr) {
        Log::Warning("LoadSound on " + gameObject().name() + " found no door for the siren");
        return;
    }
    // Nothing plays here; the door only receives the clip.
    door->siren = sounds.LockRoomSiren;
}

} // namespace facility
