#include "game/content/StandInClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"
#include "game/content/GeneratedSound.hpp"
#include "game/content/StandInSounds.hpp"

namespace facility {

namespace {

// A fraction in [0, 1) fixed by the clip's seed and a question number, for the variations of one clip.
float Vary(std::uint32_t seed, std::uint32_t question)
{
    std::uint32_t x = seed ^ (question * 0x9E3779B9U);
    x *= 0x85EBCA6BU;
    x ^= x >> 13U;
    x *= 0xC2B2AE35U;
    x ^= x >> 16U;
    return static_cast<float>(x & 0xFFFFFFU) / 16777216.0F;
}

struct Shape {
    float duration = 0.0F;
    float volume = 0.0F;
    float attack = 0.005F;
    float release = 0.05F;
};

StandInRecipe Voice(StandInWave wave, float startPitch, float endPitch, const Shape& shape)
{
    StandInRecipe sound;
    sound.wave = wave;
    sound.startPitch = startPitch;
    sound.endPitch = endPitch;
    sound.duration = shape.duration;
    sound.volume = shape.volume;
    sound.attack = shape.attack;
    sound.release = shape.release;
    return sound;
}

StandInRecipe Pulsed(StandInRecipe sound, float rate, float depth)
{
    sound.pulseRate = rate;
    sound.pulseDepth = depth;
    return sound;
}

// How many starts, one every `every` seconds, fill the clip.
int StartsWithin(float seconds, float every) { return std::max(1, static_cast<int>(std::ceil(seconds / every))); }

class MixBuilder {
public:
    MixBuilder(const StandInClip& clip, int sampleRate)
    {
        mix.duration = clip.seconds;
        mix.loop = clip.loop;
        mix.seed = clip.seed;
        mix.frequency = sampleRate;
    }

    void Add(const StandInRecipe& sound, float start = 0.0F, int repeat = 1, float every = 0.0F)
    {
        StandInLayer layer{sound, start, repeat, every};
        layer.sound.seed = mix.seed + static_cast<std::uint32_t>(mix.layers.size());
        mix.layers.push_back(layer);
    }

    StandInMix Done() { return std::move(mix); }

private:
    StandInMix mix;
};

// A sweep from the pitch down to half of it, then a low thud with a knock of noise.
void Door(MixBuilder& mix, float seconds, float pitch)
{
    const float thud = std::min(0.15F, seconds * 0.4F);
    const float sweep = seconds - thud * 0.5F;
    mix.Add(Voice(StandInWave::Sine, pitch, pitch * 0.5F, {sweep, 0.4F, 0.01F, 0.1F}));
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {sweep, 0.1F, 0.05F, 0.1F}));
    mix.Add(Voice(StandInWave::Sine, 60.0F, 50.0F, {thud, 0.5F, 0.002F, thud * 0.8F}), seconds - thud);
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {0.03F, 0.25F, 0.001F, 0.025F}), seconds - thud);
}

// A click of noise on a short low knock.
void Step(MixBuilder& mix, float pitch)
{
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {0.04F, 0.55F, 0.001F, 0.035F}));
    mix.Add(Voice(StandInWave::Sine, pitch, pitch * 0.8F, {0.06F, 0.3F, 0.001F, 0.05F}));
}

// A mechanical blip in two parts: the catch and its echo a fifth higher.
void Click(MixBuilder& mix, float pitch)
{
    mix.Add(Voice(StandInWave::Square, pitch, pitch, {0.03F, 0.4F, 0.001F, 0.01F}));
    mix.Add(Voice(StandInWave::Square, pitch * 1.5F, pitch * 1.5F, {0.02F, 0.25F, 0.001F, 0.01F}), 0.05F);
}

// Noise with a fast decay over a low tone.
void Impact(MixBuilder& mix, float seconds, float pitch)
{
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {seconds * 0.5F, 0.55F, 0.001F, seconds * 0.45F}));
    mix.Add(Voice(StandInWave::Sine, pitch, pitch * 0.9F, {seconds, 0.4F, 0.002F, seconds * 0.9F}));
}

// A low drone and its octave with a slow wobble; a loop has no fades.
void Hum(MixBuilder& mix, float seconds, float pitch, bool loop)
{
    const float fade = loop ? 0.0F : 0.2F;
    mix.Add(Pulsed(Voice(StandInWave::Sine, pitch, pitch, {seconds, 0.55F, fade, fade}), 0.5F, 0.3F));
    mix.Add(Voice(StandInWave::Sine, pitch * 2.0F, pitch * 2.0F, {seconds, 0.2F, fade, fade}));
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {seconds, 0.05F, fade, fade}));
}

// Shaped noise that swells and ebbs like breath or static, tinted by a faint tone.
void Noise(MixBuilder& mix, float seconds, float pitch, bool loop, std::uint32_t seed)
{
    const float attack = loop ? 0.0F : 0.05F;
    const float release = loop ? 0.0F : seconds * 0.2F;
    const float rate = 0.5F + Vary(seed, 1) * 1.5F;
    mix.Add(Pulsed(Voice(StandInWave::Noise, pitch, pitch, {seconds, 0.6F, attack, release}), rate, 0.5F));
    mix.Add(Voice(StandInWave::Sine, pitch, pitch, {seconds, 0.1F, attack, release}));
}

// Syllables of three vowels in turn, each vowel two formants beating at the speaker's pitch.
void Speech(MixBuilder& mix, float seconds, float pitch, std::uint32_t seed)
{
    const float syllable = 0.16F + Vary(seed, 1) * 0.08F;
    const float beat = syllable + 0.04F + Vary(seed, 2) * 0.04F;
    const int repeat = StartsWithin(seconds, beat * 3.0F);
    for (std::uint32_t vowel = 0; vowel < 3; ++vowel) {
        const float low = 400.0F + Vary(seed, 10 + vowel) * 450.0F;
        const float high = 1000.0F + Vary(seed, 20 + vowel) * 1200.0F;
        const Shape shape{syllable, 0.45F, 0.02F, 0.05F};
        const float start = static_cast<float>(vowel) * beat;
        mix.Add(Pulsed(Voice(StandInWave::Sine, low, low * 0.95F, shape), pitch, 1.0F), start, repeat, beat * 3.0F);
        Shape second = shape;
        second.volume = 0.25F;
        mix.Add(Pulsed(Voice(StandInWave::Sine, high, high * 1.05F, second), pitch, 1.0F), start, repeat, beat * 3.0F);
    }
}

// Four chords round and round (root, fourth, fifth, minor sixth below), each a triad over a bass note.
void Chords(MixBuilder& mix, float seconds, float pitch, std::uint32_t seed)
{
    constexpr float roots[] = {1.0F, 4.0F / 3.0F, 1.5F, 0.8F};
    const float chord = 2.0F + Vary(seed, 1);
    const float round = chord * 4.0F;
    const int repeat = StartsWithin(seconds, round);
    const float third = Vary(seed, 2) < 0.5F ? 1.2F : 1.25F;
    for (std::size_t index = 0; index < 4; ++index) {
        const float root = pitch * roots[index];
        const float start = static_cast<float>(index) * chord;
        const Shape note{chord + 0.3F, 0.18F, 0.2F, 0.6F};
        for (const float interval : {1.0F, third, 1.5F}) {
            mix.Add(Voice(StandInWave::Sine, root * interval, root * interval, note), start, repeat, round);
        }
        Shape bass = note;
        bass.volume = 0.15F;
        mix.Add(Voice(StandInWave::Sine, root * 0.5F, root * 0.5F, bass), start, repeat, round);
    }
}

// Two square tones a fifth apart, taking turns twice a second.
void Alarm(MixBuilder& mix, float seconds, float pitch)
{
    const int repeat = StartsWithin(seconds, 0.5F);
    const Shape tone{0.25F, 0.35F, 0.005F, 0.02F};
    mix.Add(Voice(StandInWave::Square, pitch, pitch, tone), 0.0F, repeat, 0.5F);
    mix.Add(Voice(StandInWave::Square, pitch * 1.5F, pitch * 1.5F, tone), 0.25F, repeat, 0.5F);
}

// A dissonant swell: two rising tones a semitone apart over a breath of noise.
void Sting(MixBuilder& mix, float seconds, float pitch)
{
    const Shape swell{seconds, 0.35F, seconds * 0.6F, 0.2F};
    mix.Add(Voice(StandInWave::Sine, pitch, pitch * 2.0F, swell));
    Shape rub = swell;
    rub.volume = 0.25F;
    mix.Add(Voice(StandInWave::Sine, pitch * 1.06F, pitch * 2.12F, rub));
    mix.Add(Voice(StandInWave::Noise, pitch, pitch, {seconds, 0.1F, seconds * 0.8F, 0.1F}));
}

} // namespace

StandInMix MixOf(const StandInClip& clip, int sampleRate)
{
    MixBuilder mix(clip, sampleRate);
    switch (clip.family) {
    case StandInFamily::Door:
        Door(mix, clip.seconds, clip.pitch);
        break;
    case StandInFamily::Step:
        Step(mix, clip.pitch);
        break;
    case StandInFamily::Click:
        Click(mix, clip.pitch);
        break;
    case StandInFamily::Impact:
        Impact(mix, clip.seconds, clip.pitch);
        break;
    case StandInFamily::Hum:
        Hum(mix, clip.seconds, clip.pitch, clip.loop);
        break;
    case StandInFamily::Noise:
        Noise(mix, clip.seconds, clip.pitch, clip.loop, clip.seed);
        break;
    case StandInFamily::Voice:
        Speech(mix, clip.seconds, clip.pitch, clip.seed);
        break;
    case StandInFamily::Music:
        Chords(mix, clip.seconds, clip.pitch, clip.seed);
        break;
    case StandInFamily::Alarm:
        Alarm(mix, clip.seconds, clip.pitch);
        break;
    case StandInFamily::Sting:
        Sting(mix, clip.seconds, clip.pitch);
        break;
    }
    return mix.Done();
}

Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& audio, const StandInClip& clip, int sampleRate)
{
    Result<AudioClipId> id =
        audio.CreateStreamedClip(clip.name, std::make_shared<GeneratedSound>(MixOf(clip, sampleRate)));
    if (!id) {
        return id.status();
    }
    const std::optional<AudioClipInfo> info = audio.ClipInfo(*id);
    if (!info) {
        audio.DestroyClip(*id);
        return Status::Error("the audio service lost the clip " + clip.name);
    }
    return std::make_unique<AudioClip>(audio, *id, *info);
}

} // namespace facility
