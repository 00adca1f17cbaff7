/*
 * Plays clips on a fixed pool of OpenAL sources, which are lent to voices and returned when these
 * end. A game-side source is only a record of settings with one main voice and a list of
 * one-shots; StartVoice takes a device source from the pool for a voice and StopVoice gives it
 * back. Clips are either buffers filled up front or streams run by the streamer. Most setters only
 * store a value and mark it dirty, and Update sends the changes to the device and retires ended
 * voices, so it has to be called regularly.
 */
#include "engine/backends/openal/OpenAlAudioService.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/backends/openal/OpenAlError.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/audio/MonoAudioStream.hpp"

namespace facility {

namespace {

// OpenAL is right-handed with -z forward; the game's world is left-handed with +z forward.
Vector3 ToOpenAl(const Vector3& v) { return {v.x, v.y, -v.z}; }

// Expects one or two channels: whatever is not mono is treated as stereo, in 16-bit samples.
ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

} // namespace

// Device and context handles with the optional extension functions. A null function pointer means
// the extension is absent, and the callers then take another route.
struct OpenAlAudioService::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool sourceDistanceModel = false;
};

OpenAlAudioService::OpenAlAudioService() : device(std::make_unique<Device>()) {}

// If Open fails halfway, the service is destroyed on return, and its destructor releases whatever
// had been opened.
Result<std::unique_ptr<OpenAlAudioService>> OpenAlAudioService::Create(const OpenAlSettings& settings)
{
    std::unique_ptr<OpenAlAudioService> service(new OpenAlAudioService());
    if (auto opened = service->Open(settings); !opened) {
        return opened;
    }
    return service;
}

// The order matters: AL calls need a current context, the probe needs the device, and the streamer
// is made only once there are sources to play on.
Status OpenAlAudioService::Open(const OpenAlSettings& settings)
{
    device->device = alcOpenDevice(settings.deviceName.empty() ? nullptr : settings.deviceName.c_str());
    if (device->device == nullptr) {
        return Status::Error("cannot open the audio device");
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) == ALC_FALSE) {
        return Status::Error("cannot start audio on the device");
    }
    // Clears an error left from earlier, so that the next check reports only its own call.
    alGetError();
    ProbeExtensions();
    // The model for the whole context, which stays in force where distance models per source are
    // missing.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    AlSucceeded("choosing the distance model");
    FillPool(settings);
    if (pool.empty()) {
        return Status::Error("the audio device gave no sources");
    }
    streamer = std::make_unique<OpenAlStreamer>(settings.streaming);
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    Log::Info("audio: OpenAL on '" + std::string(name != nullptr ? name : "?") + "' with " +
              std::to_string(pool.size()) + " sources");
    return Status::Ok();
}

void OpenAlAudioService::ProbeExtensions()
{
    if (alIsExtensionPresent("AL_SOFT_deferred_updates") == AL_TRUE) {
        device->deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        device->processUpdates = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    if (alcIsExtensionPresent(device->device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        device->pauseDevice =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device->device, "alcDevicePauseSOFT"));
        device->resumeDevice =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device->device, "alcDeviceResumeSOFT"));
    }
    if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) {
        // Without this switch the device ignores the model that ApplySettings sets on a source.
        alEnable(AL_SOURCE_DISTANCE_MODEL);
        device->sourceDistanceModel = AlSucceeded("enabling distance models per source");
    } else {
        Log::Info("audio: every positional source fades logarithmically on this device");
    }
    AlSucceeded("probing extensions");
    ProbeEffects();
}

// Finds out what the device can do by trying: it creates a reverb effect and a low-pass filter,
// notes whether that raised an error, and deletes them again. Only the two flags remain.
void OpenAlAudioService::ProbeEffects()
{
    if (alcIsExtensionPresent(device->device, ALC_EXT_EFX_NAME) == ALC_TRUE) {
        const auto genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        const auto deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        const auto effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        const auto genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        const auto deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        const auto filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        alGetError();
        if (genEffects != nullptr && deleteEffects != nullptr && effecti != nullptr) {
            ALuint effect = 0;
            genEffects(1, &effect);
            effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            reverb = alGetError() == AL_NO_ERROR;
            deleteEffects(1, &effect);
        }
        if (genFilters != nullptr && deleteFilters != nullptr && filteri != nullptr) {
            ALuint filter = 0;
            genFilters(1, &filter);
            filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            lowPass = alGetError() == AL_NO_ERROR;
            deleteFilters(1, &filter);
        }
        // Leaves no error behind for later checks to blame on another call.
        alGetError();
    }
    Log::Info(std::string("audio: room reverb ") + (reverb ? "available" : "absent") + ", low-pass filter " +
              (lowPass ? "available" : "absent"));
}

// Asks the device how many sources it offers and creates up to the configured maximum. With 255
// mono and 1 stereo source and a maximum of 64, it creates 64; if the device gives no usable
// count, the fallback number takes the place of 256.
void OpenAlAudioService::FillPool(const OpenAlSettings& settings)
{
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(device->device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device->device, ALC_STEREO_SOURCES, 1, &stereo);
    const bool known = alcGetError(device->device) == ALC_NO_ERROR && mono + stereo > 0;
    const int wanted = std::min(known ? mono + stereo : settings.fallbackSources, settings.maxSources);
    for (int i = 0; i < wanted; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // A device may give fewer sources than it stated; the ones created so far are kept, and
        // only an empty pool makes Open fail.
        if (!AlSucceeded("creating the source pool")) {
            break;
        }
        pool.push_back(source);
    }
    // The full list stays in pool for the destructor, while freePool shrinks and grows as voices
    // come and go.
    freePool = pool;
}

// Takes things down in reverse order of use: the streamer, which plays on the pool's sources, then
// the sources, the clip buffers, the context and the device. It also copes with a service whose
// Open stopped early.
OpenAlAudioService::~OpenAlAudioService()
{
    streamer.reset();
    if (!pool.empty()) {
        alSourceStopv(static_cast<ALsizei>(pool.size()), pool.data());
        for (const ALuint source : pool) {
            // A buffer cannot be deleted while a source still holds it, so each is detached first.
            alSourcei(source, AL_BUFFER, 0);
        }
        alDeleteSources(static_cast<ALsizei>(pool.size()), pool.data());
        AlSucceeded("deleting the source pool");
    }
    for (const auto& [id, clip] : clips) {
        DeleteBuffers(clip);
    }
    AlSucceeded("deleting clip buffers");
    if (device->context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(device->context);
    }
    if (device->device != nullptr) {
        alcCloseDevice(device->device);
    }
}

// Uploads the samples once as they are and, for more than one channel, a second time mixed down to
// mono, because OpenAL places only mono buffers in space. StartVoice picks one of the two.
Result<AudioClipId> OpenAlAudioService::CreateClip(std::string name, PcmClip pcm)
{
    if (auto playable = CheckPlayable(pcm); !playable) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': " + playable.message());
    }
    Clip clip{{name, pcm.length(), pcm.channels, pcm.frequency, pcm.frames(), false}, 0, 0, nullptr};
    clip.buffer = FilledBuffer(pcm);
    if (clip.buffer != 0 && pcm.channels > 1) {
        clip.monoBuffer = FilledBuffer(DownmixToMono(pcm));
    }
    // Buffer 0 stands for a failed upload. If either one is missing the whole clip is refused, and
    // the one that did succeed is deleted.
    if (clip.buffer == 0 || (pcm.channels > 1 && clip.monoBuffer == 0)) {
        DeleteBuffers(clip);
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': the device refused the samples");
    }
    // Clips and sources take their ids from the same counter.
    const AudioClipId id{nextId++};
    clips[id.value] = std::move(clip);
    return id;
}

// Returns 0 on failure and leaves no buffer behind. The size is given in bytes: 1000 stereo frames
// are 2000 samples, so 4000 bytes.
std::uint32_t OpenAlAudioService::FilledBuffer(const PcmClip& pcm)
{
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!AlSucceeded("creating a clip buffer")) {
        return 0;
    }
    alBufferData(buffer, FormatOf(pcm.channels), pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.frequency);
    if (!AlSucceeded("filling a clip buffer")) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// Skips the zeros of streamed clips, of mono clips without a second buffer and of half-loaded
// ones.
void OpenAlAudioService::DeleteBuffers(const Clip& clip)
{
    for (const ALuint buffer : {clip.buffer, clip.monoBuffer}) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
    }
}

// Registers a clip without device buffers: both stay 0 and the source is kept, which is how
// StartVoice and ApplySettings recognise a stream. Each voice later opens its own reader from it.
Result<AudioClipId> OpenAlAudioService::CreateStreamedClip(std::string name,
                                                           std::shared_ptr<const AudioStreamSource> source)
{
    if (!source) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': no sound to stream");
    }
    const AudioFormat format = source->format();
    // Carries only the format into the check; no samples are loaded here.
    PcmClip shape;
    shape.channels = format.channels;
    shape.frequency = format.frequency;
    if (auto playable = CheckPlayable(shape); !playable) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': " + playable.message());
    }
    const AudioClipId id{nextId++};
    // Divides in double, since a float cannot hold large frame counts exactly. 96000 frames at
    // 48000 Hz give 2 seconds.
    const auto length = static_cast<float>(static_cast<double>(format.frames) / format.frequency);
    clips[id.value] = Clip{
        {std::move(name), length, format.channels, format.frequency, format.frames, true}, 0, 0, std::move(source)};
    return id;
}

// Stops every voice that plays the clip before deleting its buffers, as the device refuses to
// delete a buffer in use. Sources keep the clip's id in their settings, and playing it afterwards
// starts nothing.
void OpenAlAudioService::DestroyClip(AudioClipId clip)
{
    const auto found = clips.find(clip.value);
    if (found == clips.end()) {
        return;
    }
    for (auto& [id, source] : sources) {
        if (source.main && source.main->clip == clip) {
            StopVoice(*source.main);
            source.main.reset();
        }
        std::erase_if(source.oneShots, [&](Voice& voice) {
            if (voice.clip != clip) {
                return false;
            }
            StopVoice(voice);
            return true;
        });
    }
    DeleteBuffers(found->second);
    AlSucceeded("deleting a clip buffer");
    clips.erase(found);
}

std::optional<AudioClipInfo> OpenAlAudioService::ClipInfo(AudioClipId clip) const
{
    const auto found = clips.find(clip.value);
    if (found == clips.end()) {
        return std::nullopt;
    }
    return found->second.info;
}

// Takes no device source yet; that happens only when a voice starts, so there can be more sources
// than the pool holds.
AudioSourceId OpenAlAudioService::CreateSource(std::string label)
{
    const AudioSourceId id{nextId++};
    sources[id.value].label = std::move(label);
    return id;
}

void OpenAlAudioService::DestroySource(AudioSourceId id)
{
    const auto found = sources.find(id.value);
    if (found == sources.end()) {
        return;
    }
    StopAll(found->second);
    sources.erase(found);
}

// Ends the main voice even if the clip is the same, and does not start the new one; that takes a
// call to Play. One-shots play on.
void OpenAlAudioService::SetClip(AudioSourceId id, AudioClipId clip)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    source->settings.clip = clip;
    if (source->main) {
        StopVoice(*source->main);
        source->main.reset();
    }
}

// Restarts from the beginning if the main voice is already playing. The old voice is stopped
// first, so its device source is free for the new one even when the pool is otherwise used up.
void OpenAlAudioService::Play(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    if (source->main) {
        StopVoice(*source->main);
        source->main.reset();
    }
    source->main = StartVoice(*source, source->settings.clip, 1.0F, false);
}

// Adds a voice beside the main one and any earlier one-shots, so sounds overlap. Each takes its
// own device source, and if none is free the sound is dropped.
void OpenAlAudioService::PlayOneShot(AudioSourceId id, AudioClipId clip, float volumeScale)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    if (auto voice = StartVoice(*source, clip, volumeScale, true)) {
        source->oneShots.push_back(*voice);
    }
}

void OpenAlAudioService::Stop(AudioSourceId id)
{
    if (Source* source = Find(id)) {
        StopAll(*source);
    }
}

// Pauses the voices that exist now. The flag belongs to the voice, so one started later by Play or
// PlayOneShot is not paused.
void OpenAlAudioService::Pause(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    if (source->main) {
        SetVoicePaused(*source->main, true);
    }
    for (Voice& voice : source->oneShots) {
        SetVoicePaused(voice, true);
    }
}

void OpenAlAudioService::UnPause(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    // Only voices that exist resume: a stopped source has none, so it stays silent.
    if (source->main) {
        SetVoicePaused(*source->main, false);
    }
    for (Voice& voice : source->oneShots) {
        SetVoicePaused(voice, false);
    }
}

void OpenAlAudioService::SetLoop(AudioSourceId id, bool loop)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    source->settings.loop = loop;
    source->dirty = true;
    // A streamed voice loops inside the streamer, which ApplySettings does not reach, so it is
    // told at once. One-shots never loop and are left out.
    if (source->main && source->main->stream != 0) {
        streamer->SetLoop(source->main->stream, loop);
    }
}

// Keeps the volume between 0 and 1. Voices hear the change at the next Update; a voice started
// before then already uses it.
void OpenAlAudioService::SetVolume(AudioSourceId id, float volume)
{
    if (Source* source = Find(id)) {
        source->settings.volume = std::clamp(volume, 0.0F, 1.0F);
        source->dirty = true;
    }
}

void OpenAlAudioService::SetPitch(AudioSourceId id, float pitch)
{
    if (Source* source = Find(id)) {
        source->settings.pitch = std::max(pitch, MinimumAudioPitch);
        source->dirty = true;
    }
}

void OpenAlAudioService::SetPositional(AudioSourceId id, bool positional)
{
    if (Source* source = Find(id)) {
        source->settings.positional = positional;
        source->dirty = true;
    }
}

void OpenAlAudioService::SetDistances(AudioSourceId id, float minDistance, float maxDistance, AudioRolloff rolloff)
{
    if (Source* source = Find(id)) {
        source->settings.minDistance = std::max(minDistance, 0.0F);
        // Keeps the maximum from falling below the minimum: 5 and 2 become 5 and 5.
        source->settings.maxDistance = std::max(maxDistance, source->settings.minDistance);
        source->settings.rolloff = rolloff;
        source->dirty = true;
    }
}

void OpenAlAudioService::SetPosition(AudioSourceId id, const Vector3& position)
{
    if (Source* source = Find(id)) {
        source->settings.position = position;
        source->dirty = true;
    }
}

std::optional<AudioSourceSettings> OpenAlAudioService::SourceSettings(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return std::nullopt;
    }
    return source->settings;
}

// True if at least one voice is neither paused nor ended. A pause through PauseAll does not set
// the voice's flag, so it does not count as paused here.
bool OpenAlAudioService::IsPlaying(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return false;
    }
    const auto playing = [&](const Voice& voice) { return !voice.paused && !VoiceEnded(voice); };
    return (source->main && playing(*source->main)) ||
           std::any_of(source->oneShots.begin(), source->oneShots.end(), playing);
}

// One paused voice is enough, even if others of the same source are playing.
bool OpenAlAudioService::IsPaused(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return false;
    }
    const auto paused = [](const Voice& voice) { return voice.paused; };
    return (source->main && paused(*source->main)) ||
           std::any_of(source->oneShots.begin(), source->oneShots.end(), paused);
}

// Position of the main voice in seconds, or 0 if there is none or it has ended. One-shots are not
// considered.
float OpenAlAudioService::Time(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr || !source->main || VoiceEnded(*source->main)) {
        return 0.0F;
    }
    if (source->main->stream != 0) {
        return streamer->Time(source->main->stream);
    }
    ALfloat seconds = 0.0F;
    alGetSourcef(source->main->source, AL_SEC_OFFSET, &seconds);
    AlSucceeded("reading a source's position");
    return seconds;
}

// Only stores the pose in game coordinates; ApplyListener converts it during Update.
void OpenAlAudioService::SetListenerPose(const Vector3& position, const Quaternion& rotation)
{
    listenerPosition = position;
    listenerRotation = rotation;
    listenerDirty = true;
}

void OpenAlAudioService::SetListenerVolume(float volume)
{
    listenerVolume = std::clamp(volume, 0.0F, 1.0F);
    listenerDirty = true;
}

// Pauses the whole device if it can, otherwise each voice on its own. Voices already paused by
// Pause are passed over and their flags stay untouched, which lets ResumeAll tell them apart.
void OpenAlAudioService::PauseAll()
{
    if (pausedAll) {
        return;
    }
    pausedAll = true;
    if (device->pauseDevice != nullptr) {
        device->pauseDevice(device->device);
        return;
    }
    for (auto& [id, source] : sources) {
        if (source.main && !source.main->paused) {
            HoldVoice(*source.main, true);
        }
        for (const Voice& voice : source.oneShots) {
            if (!voice.paused) {
                HoldVoice(voice, true);
            }
        }
    }
}

void OpenAlAudioService::ResumeAll()
{
    if (!pausedAll) {
        return;
    }
    pausedAll = false;
    if (device->resumeDevice != nullptr) {
        device->resumeDevice(device->device);
        return;
    }
    for (auto& [id, source] : sources) {
        // A voice paused on its own stays paused when the app resumes.
        if (source.main && !source.main->paused) {
            HoldVoice(*source.main, false);
        }
        for (const Voice& voice : source.oneShots) {
            if (!voice.paused) {
                HoldVoice(voice, false);
            }
        }
    }
}

void OpenAlAudioService::Update(double /*unscaledTime*/)
{
    // The device keeps its own time; this applies the frame's changes in one batch and retires ended voices.
    if (device->deferUpdates != nullptr) {
        // Holds the changes back until processUpdates, so that the sources and the listener move
        // together. Without the extension each call takes effect by itself.
        device->deferUpdates();
    }
    for (auto& [id, source] : sources) {
        if (!source.dirty) {
            continue;
        }
        // However often a setting changed since the last Update, it is sent once, with its latest
        // value.
        source.dirty = false;
        if (source.main) {
            ApplySettings(source, *source.main);
        }
        for (const Voice& voice : source.oneShots) {
            ApplySettings(source, voice);
        }
    }
    if (listenerDirty) {
        listenerDirty = false;
        ApplyListener();
    }
    if (device->processUpdates != nullptr) {
        device->processUpdates();
    }
    for (auto& [id, source] : sources) {
        // Returns the device sources of finished sounds to the pool. Without this step ended
        // one-shots would keep theirs until the source was stopped or destroyed, and the pool
        // would run dry.
        if (source.main && VoiceEnded(*source.main)) {
            StopVoice(*source.main);
            source.main.reset();
        }
        std::erase_if(source.oneShots, [&](Voice& voice) {
            if (!VoiceEnded(voice)) {
                return false;
            }
            StopVoice(voice);
            return true;
        });
    }
}

// Null for an unknown or destroyed id, which turns the calls on such a source into no-ops.
OpenAlAudioService::Source* OpenAlAudioService::Find(AudioSourceId id)
{
    const auto found = sources.find(id.value);
    return found == sources.end() ? nullptr : &found->second;
}

const OpenAlAudioService::Source* OpenAlAudioService::Find(AudioSourceId id) const
{
    const auto found = sources.find(id.value);
    return found == sources.end() ? nullptr : &found->second;
}

// Lends a free device source to a new voice, or returns nothing if the clip is unknown, the pool
// is empty or the sound cannot start. On every failure after the source was taken, it goes back to
// the pool. Storing the voice is left to the caller.
std::optional<OpenAlAudioService::Voice> OpenAlAudioService::StartVoice(const Source& source, AudioClipId clipId,
                                                                        float volumeScale, bool oneShot)
{
    const auto found = clips.find(clipId.value);
    if (found == clips.end()) {
        return std::nullopt;
    }
    const Clip& clip = found->second;
    if (freePool.empty()) {
        Log::Warning("no free source");
        return std::nullopt;
    }
    Voice voice;
    voice.source = freePool.back();
    freePool.pop_back();
    voice.clip = clipId;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    // A positional source places every clip: a stereo one plays down-mixed.
    const bool downmix = source.settings.positional && clip.info.channels > 1;
    // Recorded for the life of the voice, since its buffer or reader stays the same even if the
    // source later changes between positional and not.
    voice.mono = clip.info.channels == 1 || downmix;
    // Applied before the sound starts, so that its first moments already have the right volume,
    // pitch and place.
    ApplySettings(source, voice);
    if (clip.stream) {
        auto reader = clip.stream->Open();
        if (!reader) {
            Log::Warning("audio: cannot stream '" + clip.info.name + "': " + reader.error());
            freePool.push_back(voice.source);
            return std::nullopt;
        }
        if (downmix) {
            *reader = std::make_unique<MonoAudioStream>(std::move(*reader));
        }
        voice.stream =
            streamer->Start(voice.source, std::move(*reader), !oneShot && source.settings.loop, clip.info.name);
        if (voice.stream == 0) {
            freePool.push_back(voice.source);
            return std::nullopt;
        }
    } else {
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(downmix ? clip.monoBuffer : clip.buffer));
        alSourcePlay(voice.source);
        if (!AlSucceeded("starting a sound")) {
            // StopVoice detaches the buffer and also returns the device source.
            StopVoice(voice);
            return std::nullopt;
        }
    }
    // Without device pause, a sound started while everything is paused would be heard, so it is
    // held until ResumeAll. Its own flag stays clear.
    if (pausedAll && device->pauseDevice == nullptr) {
        HoldVoice(voice, true);
    }
    return voice;
}

// Must run exactly once per voice: it puts the device source back into the pool, and a second call
// would list it twice and let two voices share it. Callers therefore drop the voice right after.
void OpenAlAudioService::StopVoice(Voice& voice)
{
    if (voice.stream != 0) {
        streamer->Stop(voice.stream);
        voice.stream = 0;
    } else {
        alSourceStop(voice.source);
        // Detaches the clip's buffer, so that it can be deleted and the source starts empty for
        // its next voice.
        alSourcei(voice.source, AL_BUFFER, 0);
        AlSucceeded("stopping a sound");
    }
    freePool.push_back(voice.source);
}

// Records the wish of this voice's owner and passes it to the device, except where PauseAll has
// the last word.
void OpenAlAudioService::SetVoicePaused(Voice& voice, bool paused)
{
    if (voice.paused == paused) {
        return;
    }
    voice.paused = paused;
    // While the app is paused a voice that is unpaused stays held until the app resumes.
    if (pausedAll && device->pauseDevice == nullptr && !paused) {
        return;
    }
    HoldVoice(voice, paused);
}

// Stops or continues the sound without touching the voice's flag, so it serves both a single pause
// and PauseAll.
void OpenAlAudioService::HoldVoice(const Voice& voice, bool held)
{
    if (voice.stream != 0) {
        streamer->SetPaused(voice.stream, held);
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // The state is checked because alSourcePlay would restart a stopped sound, or rewind one that
    // is already playing.
    if (held && state == AL_PLAYING) {
        alSourcePause(voice.source);
    } else if (!held && state == AL_PAUSED) {
        alSourcePlay(voice.source);
    }
    AlSucceeded(held ? "pausing a sound" : "resuming a sound");
}

// A paused sound has not ended. The streamer is asked about streams, because a device source also
// stops when its queue runs empty before the stream is over.
bool OpenAlAudioService::VoiceEnded(const Voice& voice) const
{
    if (voice.stream != 0) {
        return streamer->Finished(voice.stream);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    AlSucceeded("reading a sound's state");
    return state == AL_STOPPED || state == AL_INITIAL;
}

// Sends all settings of a source to one voice. It runs before a voice starts and again from Update
// when something changed, so it must not depend on the voice playing.
void OpenAlAudioService::ApplySettings(const Source& source, const Voice& voice)
{
    const auto clip = clips.find(voice.clip.value);
    // A streamed clip loops by reading its start again, never by replaying its queued buffers.
    const bool streamed = clip != clips.end() && clip->second.stream != nullptr;
    const AudioSourceSettings& settings = source.settings;
    // Only mono sound can be placed; a stereo voice (started while its source was not positional) plays as if
    // from the listener until it is started again.
    const bool placed = settings.positional && voice.mono;
    const Vector3 position = placed ? ToOpenAl(settings.position) : Vector3(0.0F);
    // The source's volume and the one-shot's scale multiply: 0.5 and 0.5 give 0.25.
    alSourcef(voice.source, AL_GAIN, settings.volume * voice.volumeScale);
    alSourcef(voice.source, AL_PITCH, settings.pitch);
    alSourcei(voice.source, AL_LOOPING, !voice.oneShot && !streamed && settings.loop ? AL_TRUE : AL_FALSE);
    // An unplaced voice sits at the origin relative to the listener with no rolloff, so it moves
    // with the listener and does not fade.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
    alSource3f(voice.source, AL_POSITION, position.x, position.y, position.z);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, settings.minDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, settings.maxDistance);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, placed ? 1.0F : 0.0F);
    // With distances 2 and 10, the linear model gives half volume at 6 and silence at 10. The
    // inverse one gives 2 / (2 + 6) = 0.25 at 8, and beyond 10 it stays at its value there.
    if (device->sourceDistanceModel) {
        alSourcei(voice.source, AL_DISTANCE_MODEL,
                  settings.rolloff == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }
    AlSucceeded("setting a sound's parameters");
}

// Channels the main voice really sends to the device, or 0 without one. A stereo clip on a
// positional source gives 1, as its mono buffer is the one attached.
int OpenAlAudioService::DeviceChannels(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr || !source->main) {
        return 0;
    }
    if (source->main->stream != 0) {
        return streamer->Channels(source->main->stream);
    }
    ALint buffer = 0;
    alGetSourcei(source->main->source, AL_BUFFER, &buffer);
    ALint channels = 0;
    if (buffer != 0) {
        alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
    }
    AlSucceeded("reading a sound's channels");
    return channels;
}

void OpenAlAudioService::ApplyListener()
{
    const Vector3 position = ToOpenAl(listenerPosition);
    // Rotations are applied in game space and only the resulting vectors are mirrored. Without
    // rotation, forward (0, 0, 1) becomes (0, 0, -1), which is forward in OpenAL.
    const Vector3 forward = ToOpenAl(listenerRotation * Vec3::forward);
    const Vector3 up = ToOpenAl(listenerRotation * Vec3::up);
    // OpenAL expects the forward vector first and then up, in one array of six.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerf(AL_GAIN, listenerVolume);
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    AlSucceeded("placing the listener");
}

// Ends the main voice and all one-shots and forgets them, so that no voice remains whose device
// source is back in the pool.
void OpenAlAudioService::StopAll(Source& source)
{
    if (source.main) {
        StopVoice(*source.main);
        source.main.reset();
    }
    for (Voice& voice : source.oneShots) {
        StopVoice(voice);
    }
    source.oneShots.clear();
}

} // namespace facility
