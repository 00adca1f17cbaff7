/*
 * Mirrors the fields of a component into a source of the audio service. Awake creates that source
 * and copies its settings into `applied`; Sync compares the fields with this copy and sends only
 * the differences, once per frame from the module and again just before a sound starts. Play,
 * PlayOneShot and UnPause need an enabled component and go through Playable, while Stop and Pause
 * go straight to the service. Disabling stops the sound, and a loop cut off that way starts again
 * on the next enable.
 */
#include "engine/services/audio/AudioSource.hpp"

#include <utility>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

const ComponentType& AudioSource::StaticType()
{
    static const ComponentType type = ComponentType::Define<AudioSource>("AudioSource")
                                          .Method("Play", &AudioSource::Play)
                                          .Method("Stop", &AudioSource::Stop)
                                          .Method("Pause", &AudioSource::Pause)
                                          .Method("UnPause", &AudioSource::UnPause);
    return type;
}

void AudioSource::VisitFields(FieldVisitor& fields)
{
    fields.Field("clip", clip);
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("loop", loop);
    fields.Field("volume", volume);
    fields.Field("pitch", pitch);
    fields.Field("spatial", spatial);
    fields.Field("minDistance", minDistance);
    fields.Field("maxDistance", maxDistance);
}

void AudioSource::Awake()
{
    AudioService* service = Service();
    // With no service the id stays empty, and Sync and Playable then do nothing.
    if (service == nullptr) {
        return;
    }
    id = service->CreateSource(name());
    // Starting from the service's own values lets the first Sync send just the fields that differ
    // from them.
    if (auto settings = service->SourceSettings(id)) {
        applied = *settings;
    }
}

void AudioSource::OnEnable()
{
    if (AudioModule* module = scenes().services().Find<AudioModule>()) {
        module->Register(*this);
    }
    // Reads and clears the flag in one step, so each interruption restarts the loop at most once.
    // Loop and clip are tested again because either may have changed while the source was off.
    const bool resume = std::exchange(loopWhenBack, false) && loop && clip;
    if (activatedOnce && !resume) {
        return;
    }
    // playOnAwake counts for the first enable only, and that chance is used up even if no clip is
    // set at that moment.
    const bool first = !activatedOnce;
    activatedOnce = true;
    if ((first && playOnAwake && clip) || resume) {
        Play();
    }
}

void AudioSource::OnDisable()
{
    if (AudioModule* module = scenes().services().Find<AudioModule>()) {
        module->Unregister(*this);
    }
    AudioService* service = Service();
    if (service != nullptr && (service->IsPlaying(id) || service->IsPaused(id))) {
        // Has to be read before Stop, which ends the playing state. IsPlaying is false during a
        // pause, so a paused loop is stopped but does not restart by itself.
        loopWhenBack = loop && service->IsPlaying(id);
        service->Stop(id);
    }
}

void AudioSource::OnDestroy()
{
    if (AudioService* service = Service()) {
        service->DestroySource(id);
    }
    // Once the id is empty, a later Sync or Play on this object returns early.
    id = {};
}

void AudioSource::Play()
{
    if (AudioService* service = Playable()) {
        service->Play(id);
    }
}

void AudioSource::PlayOneShot(const Handle<AudioClip>& oneShot, float volumeScale)
{
    // The handle is also empty when its clip has been unloaded, so the id below is read from a
    // living clip.
    if (!oneShot) {
        return;
    }
    if (AudioService* service = Playable()) {
        service->PlayOneShot(id, oneShot->id(), volumeScale);
    }
}

void AudioSource::Stop()
{
    if (AudioService* service = Service()) {
        service->Stop(id);
    }
}

void AudioSource::Pause()
{
    if (AudioService* service = Service()) {
        service->Pause(id);
    }
}

void AudioSource::UnPause()
{
    if (AudioService* service = Playable()) {
        service->UnPause(id);
    }
}

bool AudioSource::isPlaying() const
{
    const AudioService* service = Service();
    return service != nullptr && service->IsPlaying(id);
}

float AudioSource::time() const
{
    const AudioService* service = Service();
    return service != nullptr ? service->Time(id) : 0.0F;
}

void AudioSource::Sync(AudioService& service)
{
    if (!id) {
        return;
    }
    // An unloaded clip reads as an empty id, which differs from the applied one and so clears the
    // clip in the service as well.
    const AudioClipId clipId = clip ? clip->id() : AudioClipId{};
    // SetClip stops the source's own clip, so it must be sent only on a real change and not each
    // frame.
    if (clipId != applied.clip) {
        service.SetClip(id, clipId);
        applied.clip = clipId;
    }
    if (loop != applied.loop) {
        service.SetLoop(id, loop);
        applied.loop = loop;
    }
    // Compared exactly: going from 1 to 0.5 sends one call, and the next Sync finds both equal and
    // sends none.
    if (volume != applied.volume) {
        service.SetVolume(id, volume);
        applied.volume = volume;
    }
    if (pitch != applied.pitch) {
        service.SetPitch(id, pitch);
        applied.pitch = pitch;
    }
    if (spatial != applied.positional) {
        service.SetPositional(id, spatial);
        applied.positional = spatial;
    }
    // The service takes these three together, so a change in one sends them all.
    if (minDistance != applied.minDistance || maxDistance != applied.maxDistance || rolloffMode != applied.rolloff) {
        service.SetDistances(id, minDistance, maxDistance, rolloffMode);
        applied.minDistance = minDistance;
        applied.maxDistance = maxDistance;
        applied.rolloff = rolloffMode;
    }
    // Flat sources send no position. One that turns spatial falls through in the same call, so it
    // is moved to its object at once if the last position sent differs.
    if (!spatial) {
        return;
    }
    if (const Vector3 position = transform().position(); position != applied.position) {
        service.SetPosition(id, position);
        applied.position = position;
    }
}

AudioService* AudioSource::Service() const { return scenes().services().Find<AudioService>(); }

AudioService* AudioSource::Playable()
{
    if (!id || !isActiveAndEnabled()) {
        return nullptr;
    }
    AudioService* service = Service();
    // Syncing first lets a clip assigned just before Play be the one that starts. If it waited for
    // the next frame, the old clip would start and SetClip would then cut it off.
    if (service != nullptr) {
        Sync(*service);
    }
    return service;
}

} // namespace facility
