#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/audio/AudioStream.hpp"
#include "engine/services/audio/AudioTypes.hpp"
#include "engine/services/audio/PcmClip.hpp"

namespace facility {

// Clips, sources and the listener. A source plays its own clip and any number of one-shots over it; each
// playing sound is a voice. Calls with an id that names nothing are ignored, so a component can forward its
// calls without checking. Parameter changes are gathered and reach the device once per frame, in `Update`.
// Audio runs on unscaled time: the time scale never slows it.
class AudioService {
public:
    virtual ~AudioService() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;

    // A clip decoded whole is shared by every source that plays it. Any clip plays on any source: a positional
    // source plays a stereo clip down-mixed to mono, placed in the world like a mono one.
    virtual Result<AudioClipId> CreateClip(std::string name, PcmClip pcm) = 0;
    // A long clip is decoded while it plays, by a reader of its own for each voice.
    virtual Result<AudioClipId> CreateStreamedClip(std::string name,
                                                   std::shared_ptr<const AudioStreamSource> source) = 0;
    // Stops every voice that plays the clip.
    virtual void DestroyClip(AudioClipId clip) = 0;
    [[nodiscard]] virtual std::optional<AudioClipInfo> ClipInfo(AudioClipId clip) const = 0;

    // `label` names the source in logs and records, usually after the object that owns it.
    virtual AudioSourceId CreateSource(std::string label) = 0;
    virtual void DestroySource(AudioSourceId source) = 0;
    // Stops the source's own clip if it was playing; its one-shots go on.
    virtual void SetClip(AudioSourceId source, AudioClipId clip) = 0;
    // Starts the source's clip from the beginning, cutting what it played before; one-shots go on.
    virtual void Play(AudioSourceId source) = 0;
    // Plays a clip once over whatever the source plays, without changing the source's clip.
    virtual void PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale) = 0;
    // Stops the clip and every one-shot.
    virtual void Stop(AudioSourceId source) = 0;
    // Pauses the clip and every one-shot.
    virtual void Pause(AudioSourceId source) = 0;
    // Resumes what Pause paused. A stopped source stays stopped.
    virtual void UnPause(AudioSourceId source) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetPitch(AudioSourceId source, float pitch) = 0;
    virtual void SetPositional(AudioSourceId source, bool positional) = 0;
    virtual void SetDistances(AudioSourceId source, float minDistance, float maxDistance, AudioRolloff rolloff) = 0;
    // In world space; the caller sets it every frame from the owner's transform.
    virtual void SetPosition(AudioSourceId source, const Vector3& position) = 0;
    [[nodiscard]] virtual std::optional<AudioSourceSettings> SourceSettings(AudioSourceId source) const = 0;
    // True while the clip or a one-shot plays; false while paused.
    [[nodiscard]] virtual bool IsPlaying(AudioSourceId source) const = 0;
    [[nodiscard]] virtual bool IsPaused(AudioSourceId source) const = 0;
    // Seconds into the source's own clip; 0 when it is not playing.
    [[nodiscard]] virtual float Time(AudioSourceId source) const = 0;

    virtual void SetListenerPose(const Vector3& position, const Quaternion& rotation) = 0;
    // Master volume, 0 to 1.
    virtual void SetListenerVolume(float volume) = 0;
    [[nodiscard]] virtual float ListenerVolume() const = 0;

    // While the app is paused nothing plays and playback time stands still.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    // Once per frame, after the game's code, with the unscaled clock in seconds: applies the frame's changes
    // and retires the voices that have ended.
    virtual void Update(double unscaledTime) = 0;
};

} // namespace facility
