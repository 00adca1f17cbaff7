#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioTypes.hpp"

namespace facility {

class AudioService;

// A sound emitter on an object: its own clip, and one-shots over it. Field changes reach the audio service at
// the audio point of the frame, or at once when an operation is called. Audio runs on real time; the time
// scale never slows it, and pausing sounds is up to the game. Without an audio service in the engine a source
// is silent.
class AudioSource final : public Behaviour {
    FACILITY_COMPONENT(AudioSource)

    Handle<AudioClip> clip;
    // Starts the clip on the object's first activation only; enabling the source later never starts it, except
    // that a looping clip that was playing when the source was switched off starts again when it is back on (a
    // room's ambience is heard again when the room comes back into view).
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0F;
    float pitch = 1.0F;
    // Placed in the world at the object's position (a stereo clip down-mixed to mono); otherwise heard unplaced.
    bool spatial = false;
    float minDistance = 1.0F;
    float maxDistance = 500.0F;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;

    void VisitFields(FieldVisitor& fields) override;

    // Starts the clip from its beginning, cutting what it played; one-shots go on. Nothing while the source is
    // disabled or its object inactive.
    void Play();
    // Plays `oneShot` once over whatever the source plays, without changing `clip`.
    void PlayOneShot(const Handle<AudioClip>& oneShot, float volumeScale = 1.0F);
    // Stops the clip and its one-shots.
    void Stop();
    // Pauses the clip and its one-shots.
    void Pause();
    // Resumes what Pause paused; a stopped source stays stopped.
    void UnPause();
    // True while the clip or a one-shot plays; false while paused.
    [[nodiscard]] bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    [[nodiscard]] float time() const;

    // Brings the service up to date with the fields and, when spatial, the object's position: only what differs
    // from what the service was last given. The audio module calls it every frame, with its service, while the
    // source is enabled on an active object.
    void Sync(AudioService& service);
    [[nodiscard]] AudioSourceId sourceId() const { return id; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] AudioService* Service() const;
    // The service, once the source exists in it and the component is enabled on an active object.
    [[nodiscard]] AudioService* Playable();

    AudioSourceId id;
    AudioSourceSettings applied;
    bool activatedOnce = false;
    bool loopWhenBack = false;
};

} // namespace facility
