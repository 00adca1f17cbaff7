/*
 * Simulates playback by bookkeeping alone: clips and sources sit in maps keyed by id, and a
 * sounding clip is a voice whose position moves on in Update. An operation on a source finds it by
 * id, does nothing if the id is unknown, and otherwise changes settings or voices; apart from
 * position changes, it also appends an entry to the call record. Voices go away on Stop, on a clip
 * change, with their clip or source, or when Update finds them past the end. Recorded times stay 0
 * until the first Update supplies a clock.
 */
#include "engine/services/audio/NullAudioService.hpp"

#include <algorithm>
#include <cmath>

namespace facility {

Result<AudioClipId> NullAudioService::CreateClip(std::string name, PcmClip pcm)
{
    // A refused clip uses up no id and leaves no entry in the record.
    if (auto playable = CheckPlayable(pcm); !playable) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': " + playable.message());
    }
    const AudioClipId id{nextId++};
    // Only the clip's description is kept, not its samples, since its length is enough to tell
    // when a voice ends. `name` is copied here because it is moved into the record below.
    clips[id.value] = AudioClipInfo{name, pcm.length(), pcm.channels, pcm.frequency, pcm.frames(), false};
    AudioCall call;
    call.frame = frame;
    call.time = clock.value_or(0.0);
    call.op = AudioOp::CreateClip;
    call.clip = std::move(name);
    record.push_back(std::move(call));
    return id;
}

Result<AudioClipId> NullAudioService::CreateStreamedClip(std::string name,
                                                         std::shared_ptr<const AudioStreamSource> source)
{
    if (!source) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': no sound to stream");
    }
    const AudioFormat format = source->format();
    // A clip without samples carries the stream's format through the same check; zero samples
    // always pass the whole-frames test, so only channels and frequency count.
    PcmClip shape;
    shape.channels = format.channels;
    shape.frequency = format.frequency;
    if (auto playable = CheckPlayable(shape); !playable) {
        return Result<AudioClipId>::Error("cannot load clip '" + name + "': " + playable.message());
    }
    const AudioClipId id{nextId++};
    // The check above has ruled out a zero frequency. 66150 frames at 44100 Hz give 1.5 seconds.
    const float length = static_cast<float>(static_cast<double>(format.frames) / format.frequency);
    clips[id.value] = AudioClipInfo{name, length, format.channels, format.frequency, format.frames, true};
    AudioCall call;
    call.frame = frame;
    call.time = clock.value_or(0.0);
    call.op = AudioOp::CreateClip;
    call.clip = std::move(name);
    record.push_back(std::move(call));
    return id;
}

void NullAudioService::DestroyClip(AudioClipId clip)
{
    const auto found = clips.find(clip.value);
    if (found == clips.end()) {
        return;
    }
    // Voices of the clip are dropped without an Ended entry. Sources keep the dead id in their
    // settings, so a later Play is recorded but starts no voice.
    for (auto& [id, source] : sources) {
        if (source.main && source.main->clip == clip) {
            source.main.reset();
        }
        std::erase_if(source.oneShots, [&](const Voice& voice) { return voice.clip == clip; });
    }
    AudioCall call;
    call.frame = frame;
    call.time = clock.value_or(0.0);
    call.op = AudioOp::DestroyClip;
    // The name must be read before the erase below, which invalidates `found`.
    call.clip = found->second.name;
    record.push_back(std::move(call));
    clips.erase(found);
}

std::optional<AudioClipInfo> NullAudioService::ClipInfo(AudioClipId clip) const
{
    const auto found = clips.find(clip.value);
    if (found == clips.end()) {
        return std::nullopt;
    }
    return found->second;
}

AudioSourceId NullAudioService::CreateSource(std::string label)
{
    const AudioSourceId id{nextId++};
    Source& source = sources[id.value];
    source.label = std::move(label);
    Record(AudioOp::CreateSource, id, source, {}, source.settings.volume);
    return id;
}

void NullAudioService::DestroySource(AudioSourceId id)
{
    const auto found = sources.find(id.value);
    if (found == sources.end()) {
        return;
    }
    // Recorded before the erase because the entry takes its label and settings from the source.
    Record(AudioOp::DestroySource, id, found->second, found->second.settings.clip, found->second.settings.volume);
    sources.erase(found);
}

void NullAudioService::SetClip(AudioSourceId id, AudioClipId clip)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    source->settings.clip = clip;
    // Setting a clip cuts the main voice even when it is the same clip again; one-shots go on.
    source->main.reset();
    Record(AudioOp::SetClip, id, *source, clip, source->settings.volume);
}

void NullAudioService::Play(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    // Recorded before the clip is looked up, so playing an unknown clip still shows in the record,
    // with an empty clip name.
    Record(AudioOp::Play, id, *source, source->settings.clip, source->settings.volume);
    source->main.reset();
    if (clips.contains(source->settings.clip.value)) {
        // A new voice starts at position 0 and unpaused, even if the one it replaces was paused.
        source->main = Voice{source->settings.clip};
    }
}

void NullAudioService::PlayOneShot(AudioSourceId id, AudioClipId clip, float volumeScale)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    // The entry holds the product: a source at volume 0.5 with a scale of 0.5 records 0.25. The
    // voice keeps the scale alone, so its Ended entry follows later volume changes.
    Record(AudioOp::PlayOneShot, id, *source, clip, source->settings.volume * volumeScale);
    if (clips.contains(clip.value)) {
        source->oneShots.push_back(Voice{clip, volumeScale});
    }
}

void NullAudioService::Stop(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    Record(AudioOp::Stop, id, *source, source->settings.clip, source->settings.volume);
    source->main.reset();
    source->oneShots.clear();
}

void NullAudioService::Pause(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    // Pausing marks only the voices that exist now; a Play or PlayOneShot that follows starts an
    // unpaused voice.
    Record(AudioOp::Pause, id, *source, source->settings.clip, source->settings.volume);
    if (source->main) {
        source->main->paused = true;
    }
    for (Voice& voice : source->oneShots) {
        voice.paused = true;
    }
}

void NullAudioService::UnPause(AudioSourceId id)
{
    Source* source = Find(id);
    if (source == nullptr) {
        return;
    }
    Record(AudioOp::UnPause, id, *source, source->settings.clip, source->settings.volume);
    // Only voices that exist resume: a stopped source has none, so it stays silent.
    if (source->main) {
        source->main->paused = false;
    }
    for (Voice& voice : source->oneShots) {
        voice.paused = false;
    }
}

void NullAudioService::SetLoop(AudioSourceId id, bool loop)
{
    if (Source* source = Find(id)) {
        source->settings.loop = loop;
        Record(AudioOp::SetLoop, id, *source, source->settings.clip, source->settings.volume);
    }
}

void NullAudioService::SetVolume(AudioSourceId id, float volume)
{
    if (Source* source = Find(id)) {
        // Clamped before recording, so a request for 1.5 is stored and recorded as 1.
        source->settings.volume = std::clamp(volume, 0.0F, 1.0F);
        Record(AudioOp::SetVolume, id, *source, source->settings.clip, source->settings.volume);
    }
}

void NullAudioService::SetPitch(AudioSourceId id, float pitch)
{
    if (Source* source = Find(id)) {
        // A zero or negative pitch becomes the minimum, so positions still grow and voices that do
        // not loop reach their end.
        source->settings.pitch = std::max(pitch, MinimumAudioPitch);
        Record(AudioOp::SetPitch, id, *source, source->settings.clip, source->settings.volume);
    }
}

void NullAudioService::SetPositional(AudioSourceId id, bool positional)
{
    if (Source* source = Find(id)) {
        source->settings.positional = positional;
        Record(AudioOp::SetPositional, id, *source, source->settings.clip, source->settings.volume);
    }
}

void NullAudioService::SetDistances(AudioSourceId id, float minDistance, float maxDistance, AudioRolloff rolloff)
{
    if (Source* source = Find(id)) {
        // The minimum is settled first because it bounds the maximum: 10 and 5 become 10 and 10.
        source->settings.minDistance = std::max(minDistance, 0.0F);
        source->settings.maxDistance = std::max(maxDistance, source->settings.minDistance);
        source->settings.rolloff = rolloff;
        Record(AudioOp::SetDistances, id, *source, source->settings.clip, source->settings.volume);
    }
}

void NullAudioService::SetPosition(AudioSourceId id, const Vector3& position)
{
    if (Source* source = Find(id)) {
        source->settings.position = position;
    }
}

std::optional<AudioSourceSettings> NullAudioService::SourceSettings(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return std::nullopt;
    }
    return source->settings;
}

// One unpaused voice is enough, so a source with a paused clip and a newer one-shot is both
// playing and paused. PauseAll does not change the answer; it only stops positions from moving.
bool NullAudioService::IsPlaying(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return false;
    }
    const auto playing = [](const Voice& voice) { return !voice.paused; };
    return (source->main && playing(*source->main)) ||
           std::any_of(source->oneShots.begin(), source->oneShots.end(), playing);
}

bool NullAudioService::IsPaused(AudioSourceId id) const
{
    const Source* source = Find(id);
    if (source == nullptr) {
        return false;
    }
    const auto paused = [](const Voice& voice) { return voice.paused; };
    return (source->main && paused(*source->main)) ||
           std::any_of(source->oneShots.begin(), source->oneShots.end(), paused);
}

float NullAudioService::Time(AudioSourceId id) const
{
    const Source* source = Find(id);
    // One-shots do not count here; a paused main voice still reports where it stopped.
    if (source == nullptr || !source->main) {
        return 0.0F;
    }
    return static_cast<float>(source->main->position);
}

void NullAudioService::SetListenerPose(const Vector3& position, const Quaternion& rotation)
{
    listenerPositionValue = position;
    listenerRotationValue = rotation;
}

void NullAudioService::SetListenerVolume(float volume)
{
    listenerVolume = std::clamp(volume, 0.0F, 1.0F);
    RecordGlobal(AudioOp::SetListenerVolume, listenerVolume);
}

void NullAudioService::PauseAll()
{
    pausedAll = true;
    RecordGlobal(AudioOp::PauseAll, listenerVolume);
}

void NullAudioService::ResumeAll()
{
    pausedAll = false;
    RecordGlobal(AudioOp::ResumeAll, listenerVolume);
}

void NullAudioService::Update(double unscaledTime)
{
    // The first Update has no earlier time to measure from, so it moves nothing; a clock that goes
    // back counts as no time passed.
    const double elapsed = clock ? std::max(0.0, unscaledTime - *clock) : 0.0;
    // The clock follows even while everything is paused, so that time is not made up afterwards:
    // paused from 10 to 15, then resumed, an Update at 15.1 moves voices by 0.1.
    clock = unscaledTime;
    const double seconds = pausedAll ? 0.0 : elapsed;
    for (auto& entry : sources) {
        const AudioSourceId id{entry.first};
        Source& source = entry.second;
        // The loop setting is read at each step, so switching it off lets the current pass run out
        // and end.
        if (source.main && !Advance(*source.main, source, seconds, source.settings.loop)) {
            Record(AudioOp::Ended, id, source, source.main->clip, source.settings.volume);
            source.main.reset();
        }
        // One-shots are advanced with looping off, so they end even on a looping source.
        std::erase_if(source.oneShots, [&](Voice& voice) {
            if (Advance(voice, source, seconds, false)) {
                return false;
            }
            Record(AudioOp::Ended, id, source, voice.clip, source.settings.volume * voice.volumeScale);
            return true;
        });
    }
    // Raised last, so Ended entries carry the same frame number as the calls made since the
    // previous Update, though their time is already the new one.
    ++frame;
}

std::vector<AudioCall> NullAudioService::CallsOf(AudioOp op) const
{
    std::vector<AudioCall> matching;
    std::copy_if(record.begin(), record.end(), std::back_inserter(matching),
                 [&](const AudioCall& call) { return call.op == op; });
    return matching;
}

NullAudioService::Source* NullAudioService::Find(AudioSourceId id)
{
    const auto found = sources.find(id.value);
    return found == sources.end() ? nullptr : &found->second;
}

const NullAudioService::Source* NullAudioService::Find(AudioSourceId id) const
{
    const auto found = sources.find(id.value);
    return found == sources.end() ? nullptr : &found->second;
}

std::string NullAudioService::ClipName(AudioClipId clip) const
{
    const auto found = clips.find(clip.value);
    return found == clips.end() ? std::string() : found->second.name;
}

double NullAudioService::ClipLength(AudioClipId clip) const
{
    const auto found = clips.find(clip.value);
    return found == clips.end() ? 0.0 : static_cast<double>(found->second.length);
}

// Copies the source's state as it is at this moment, so setters must change the settings before
// calling it. `clip` and `volume` are passed in because a one-shot's differ from the source's own.
void NullAudioService::Record(AudioOp op, AudioSourceId id, const Source& source, AudioClipId clip, float volume)
{
    AudioCall call;
    call.frame = frame;
    call.time = clock.value_or(0.0);
    call.op = op;
    call.id = id;
    call.source = source.label;
    call.clip = ClipName(clip);
    call.volume = volume;
    call.pitch = source.settings.pitch;
    call.loop = source.settings.loop;
    call.positional = source.settings.positional;
    call.position = source.settings.position;
    const auto found = clips.find(clip.value);
    // The number of channels heard: 1 for a positional source, whose sound is mixed down, and for
    // an unknown clip; otherwise the clip's own.
    call.channels = found == clips.end() || source.settings.positional ? 1 : found->second.channels;
    record.push_back(std::move(call));
}

void NullAudioService::RecordGlobal(AudioOp op, float volume)
{
    AudioCall call;
    call.frame = frame;
    call.time = clock.value_or(0.0);
    call.op = op;
    call.volume = volume;
    record.push_back(std::move(call));
}

// Pitch scales the step: 0.5 seconds at pitch 2 move the position by 1. An unknown or empty clip
// has length 0, so its voice ends at the next Update unless it is paused.
bool NullAudioService::Advance(Voice& voice, const Source& source, double seconds, bool loop)
{
    if (voice.paused) {
        return true;
    }
    const double length = ClipLength(voice.clip);
    voice.position += seconds * source.settings.pitch;
    if (voice.position < length) {
        return true;
    }
    // A length of 0 must not reach fmod, which would give NaN.
    if (loop && length > 0.0) {
        // The overshoot is carried into the next pass, and a long step may cover several: in a 2
        // second clip, 2.2 becomes 0.2 and 6.5 becomes 0.5.
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    return false;
}

} // namespace facility
