/*
 * Keeps a model of playback that a test can drive and then question. Calls change sources and
 * their voices, Update alone moves time, and the results are read back through the state queries
 * or the call record. The frame count and clock stamp each entry, which ties the order of calls to
 * the steps of Update.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/services/audio/AudioCall.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

// The audio service of tests and headless runs: nothing is heard, but playback advances on the clock given to
// Update, so a source stops playing once its clip's length has passed, and every call is recorded. Positions
// and the listener's pose, set every frame, are kept but not recorded; Play records the position it starts at.
class NullAudioService final : public AudioService {
public:
    [[nodiscard]] std::string_view Name() const override { return "null"; }

    Result<AudioClipId> CreateClip(std::string name, PcmClip pcm) override;
    Result<AudioClipId> CreateStreamedClip(std::string name, std::shared_ptr<const AudioStreamSource> source) override;
    void DestroyClip(AudioClipId clip) override;
    [[nodiscard]] std::optional<AudioClipInfo> ClipInfo(AudioClipId clip) const override;

    AudioSourceId CreateSource(std::string label) override;
    void DestroySource(AudioSourceId source) override;
    void SetClip(AudioSourceId source, AudioClipId clip) override;
    void Play(AudioSourceId source) override;
    void PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void UnPause(AudioSourceId source) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetPitch(AudioSourceId source, float pitch) override;
    void SetPositional(AudioSourceId source, bool positional) override;
    void SetDistances(AudioSourceId source, float minDistance, float maxDistance, AudioRolloff rolloff) override;
    void SetPosition(AudioSourceId source, const Vector3& position) override;
    [[nodiscard]] std::optional<AudioSourceSettings> SourceSettings(AudioSourceId source) const override;
    [[nodiscard]] bool IsPlaying(AudioSourceId source) const override;
    [[nodiscard]] bool IsPaused(AudioSourceId source) const override;
    [[nodiscard]] float Time(AudioSourceId source) const override;

    void SetListenerPose(const Vector3& position, const Quaternion& rotation) override;
    void SetListenerVolume(float volume) override;
    [[nodiscard]] float ListenerVolume() const override { return listenerVolume; }

    void PauseAll() override;
    void ResumeAll() override;
    void Update(double unscaledTime) override;

    // The live record, which grows with later calls; CallsOf returns a copy that does not.
    [[nodiscard]] const std::vector<AudioCall>& calls() const { return record; }
    [[nodiscard]] std::vector<AudioCall> CallsOf(AudioOp op) const;
    // Empties the record only: clips, sources, voices, clock and frame count go on as they were.
    void ClearCalls() { record.clear(); }
    [[nodiscard]] const Vector3& listenerPosition() const { return listenerPositionValue; }
    [[nodiscard]] const Quaternion& listenerRotation() const { return listenerRotationValue; }

private:
    // One sounding or paused run of a clip. It exists only until it ends or is cut, so no flag for
    // "finished" is needed.
    struct Voice {
        AudioClipId clip;
        float volumeScale = 1.0F;
        // Seconds into the clip, not seconds since it started: at pitch 2 it grows by two each
        // second.
        double position = 0.0;
        bool paused = false;
    };
    struct Source {
        std::string label;
        AudioSourceSettings settings;
        // Empty when the source's clip has not been played, was cut or has ended; a paused clip
        // still has its voice.
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
    };

    Source* Find(AudioSourceId id);
    [[nodiscard]] const Source* Find(AudioSourceId id) const;
    [[nodiscard]] std::string ClipName(AudioClipId clip) const;
    // 0 for an unknown clip, which makes Advance end its voice.
    [[nodiscard]] double ClipLength(AudioClipId clip) const;
    void Record(AudioOp op, AudioSourceId id, const Source& source, AudioClipId clip, float volume);
    void RecordGlobal(AudioOp op, float volume);
    // Moves a voice on by `seconds` of real time; false once it has ended.
    bool Advance(Voice& voice, const Source& source, double seconds, bool loop);

    std::map<std::uint64_t, AudioClipInfo> clips;
    // Ordered by id, and so by creation, which makes Ended entries of one Update come in a
    // repeatable order.
    std::map<std::uint64_t, Source> sources;
    // Shared by clips and sources and never turned back, so a destroyed id is not handed out
    // again.
    std::uint64_t nextId = 1;
    // Empty until the first Update.
    std::optional<double> clock;
    // How many times Update has run.
    std::int64_t frame = 0;
    // Kept apart from each voice's own paused flag, so ResumeAll does not wake a source that was
    // paused by itself.
    bool pausedAll = false;
    float listenerVolume = 1.0F;
    Vector3 listenerPositionValue{0.0F, 0.0F, 0.0F};
    Quaternion listenerRotationValue = IdentityRotation();
    std::vector<AudioCall> record;
};

} // namespace facility
