#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/openal/OpenAlStreamer.hpp"
#include "engine/services/audio/AudioService.hpp"

namespace facility {

struct OpenAlSettings {
    // Empty for the system's default output.
    std::string deviceName;
    // The pool never grows past this, whatever the device allows.
    int maxSources = 64;
    // Used when the device does not say how many sources it can mix.
    int fallbackSources = 32;
    OpenAlStreamSettings streaming;
};

// Sound through OpenAL Soft. Every playing voice borrows a source from a fixed pool; when none is free the
// sound is skipped and "no free source" logged. A clip decoded whole lives in one buffer that all its voices
// share (a stereo clip in a second, mono buffer too, for positional sources); a streamed clip gets a reader and a
// few buffers per voice, its reader down-mixing a stereo clip on a positional source.
class OpenAlAudioService final : public AudioService {
public:
    // Fails when no device can be opened, so that the engine can fall back to the null back-end.
    static Result<std::unique_ptr<OpenAlAudioService>> Create(const OpenAlSettings& settings = {});
    ~OpenAlAudioService() override;
    OpenAlAudioService(const OpenAlAudioService&) = delete;
    OpenAlAudioService& operator=(const OpenAlAudioService&) = delete;

    [[nodiscard]] std::string_view Name() const override { return "openal"; }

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

    [[nodiscard]] int poolSize() const { return static_cast<int>(pool.size()); }
    [[nodiscard]] int freeSources() const { return static_cast<int>(freePool.size()); }
    [[nodiscard]] int streamUnderruns() const { return streamer ? streamer->underruns() : 0; }
    // What the device's effects extension offers, probed when the service starts: a reverb for rooms and a
    // low-pass filter for muffled sources. A device without them plays every sound dry.
    [[nodiscard]] bool HasReverb() const { return reverb; }
    [[nodiscard]] bool HasLowPass() const { return lowPass; }
    // Channels of the buffer the device plays for the source's own clip; 0 when it plays none.
    [[nodiscard]] int DeviceChannels(AudioSourceId source) const;

private:
    struct Device;
    struct Clip {
        AudioClipInfo info;
        std::uint32_t buffer = 0;
        // The channels averaged, for positional sources; 0 for a mono or streamed clip.
        std::uint32_t monoBuffer = 0;
        std::shared_ptr<const AudioStreamSource> stream;
    };
    struct Voice {
        std::uint32_t source = 0;
        AudioClipId clip;
        float volumeScale = 1.0F;
        bool oneShot = false;
        bool paused = false;
        // The sound reaching the device is mono, so it can be placed.
        bool mono = true;
        OpenAlStreamer::StreamId stream = 0;
    };
    struct Source {
        std::string label;
        AudioSourceSettings settings;
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
        bool dirty = false;
    };

    OpenAlAudioService();
    Status Open(const OpenAlSettings& settings);
    void ProbeExtensions();
    void ProbeEffects();
    void FillPool(const OpenAlSettings& settings);
    // A buffer holding the samples; 0 when the device refused them.
    static std::uint32_t FilledBuffer(const PcmClip& pcm);
    static void DeleteBuffers(const Clip& clip);

    Source* Find(AudioSourceId id);
    [[nodiscard]] const Source* Find(AudioSourceId id) const;
    std::optional<Voice> StartVoice(const Source& source, AudioClipId clip, float volumeScale, bool oneShot);
    void StopVoice(Voice& voice);
    void SetVoicePaused(Voice& voice, bool paused);
    // Pauses or resumes the device side only, for an app pause without the device pause extension.
    void HoldVoice(const Voice& voice, bool held);
    [[nodiscard]] bool VoiceEnded(const Voice& voice) const;
    void ApplySettings(const Source& source, const Voice& voice);
    void ApplyListener();
    void StopAll(Source& source);

    std::unique_ptr<Device> device;
    std::unique_ptr<OpenAlStreamer> streamer;
    std::vector<std::uint32_t> pool;
    std::vector<std::uint32_t> freePool;
    std::map<std::uint64_t, Clip> clips;
    std::map<std::uint64_t, Source> sources;
    std::uint64_t nextId = 1;
    float listenerVolume = 1.0F;
    Vector3 listenerPosition{0.0F, 0.0F, 0.0F};
    Quaternion listenerRotation = IdentityRotation();
    bool listenerDirty = true;
    bool pausedAll = false;
    bool reverb = false;
    bool lowPass = false;
};

} // namespace facility
