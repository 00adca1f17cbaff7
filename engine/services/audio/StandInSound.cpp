/*
 * Synthesizes mono clips from numbers. A recipe gives one voice, a sine, square or noise wave
 * shaped by an envelope and a pulse; a mix adds up several such voices, each possibly repeated.
 * For a mix, the start times are placed first, the clip's length follows from them unless it is
 * given, and then each voice is rendered with its own seed and summed. Samples stay floats until
 * the last step, which clamps them to 16 bits.
 */
#include "engine/services/audio/StandInSound.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace facility {

namespace {

// Our own generator, so that noise is the same on every platform and never draws from the game's seed.
class NoiseSource {
public:
    // A state of 0 would stay 0 through every shift and xor, so that seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9U : seed) {}
    float Next()
    {
        state ^= state << 13U;
        state ^= state >> 17U;
        state ^= state << 5U;
        // Maps the 32-bit state onto -1..1: 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.0F - 1.0F;
    }

private:
    std::uint32_t state;
};

// The lower bound also keeps the divisions by frequency away from zero.
int ClampedFrequency(int frequency) { return std::clamp(frequency, 8000, 48000); }

// Where attack and release overlap, the lower gain wins: with a duration of 1, attack 0.5 and
// release 0.8, t = 0.4 gives min(0.8, 0.75) = 0.75.
float Envelope(const StandInRecipe& recipe, float t, float duration)
{
    float gain = 1.0F;
    if (recipe.attack > 0.0F && t < recipe.attack) {
        gain = t / recipe.attack;
    }
    const float untilEnd = duration - t;
    if (recipe.release > 0.0F && untilEnd < recipe.release) {
        gain = std::min(gain, untilEnd / recipe.release);
    }
    return std::clamp(gain, 0.0F, 1.0F);
}

// The factor that makes `cycles` a whole number (at least one), so a loop's seam falls between two cycles.
double WholeCycles(double cycles)
{
    if (cycles <= 0.0) {
        return 1.0;
    }
    // 2.3 cycles give 2 / 2.3, slightly slower; 0.25 cycles give 4, up to one whole cycle.
    return std::max(1.0, std::round(cycles)) / cycles;
}

// One voice as floats in -1..1. A voice in a loop counts its time over [0, length) instead of [0, length], so
// that its last sample leads into its first; its pitches and pulse are tuned to whole cycles of that length.
std::vector<float> RenderVoice(StandInRecipe recipe, int frequency, std::uint32_t seed, bool loop)
{
    const float duration = std::clamp(recipe.duration, 0.0F, MaximumStandInDuration);
    const auto frames = static_cast<std::size_t>(std::lround(duration * static_cast<float>(frequency)));
    const float volume = std::clamp(recipe.volume, 0.0F, 1.0F);
    // With 5 frames, progress runs 0, 0.25 .. 1 outside a loop, but 0, 0.2 .. 0.8 in one.
    const double steps = loop ? static_cast<double>(frames) : static_cast<double>(frames) - 1.0;
    if (loop && frames > 0) {
        const double seconds = static_cast<double>(frames) / frequency;
        // The sum of the pitch at every sample, divided by the frequency: exactly the phase the
        // loop below will add up. It must stay in step with how `progress` and `phase` are
        // computed there. 100.4 cycles are tuned to 100, with both pitches scaled alike so the
        // sweep keeps its ratio.
        const double cycles =
            (static_cast<double>(frames) * recipe.startPitch +
             (static_cast<double>(recipe.endPitch) - recipe.startPitch) * (static_cast<double>(frames) - 1.0) / 2.0) /
            frequency;
        const double tune = WholeCycles(cycles);
        recipe.startPitch = static_cast<float>(recipe.startPitch * tune);
        recipe.endPitch = static_cast<float>(recipe.endPitch * tune);
        recipe.pulseRate = static_cast<float>(recipe.pulseRate * WholeCycles(recipe.pulseRate * seconds));
    }

    std::vector<float> samples(frames);
    NoiseSource noise(seed);
    double phase = 0.0;
    double pulsePhase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        // A single frame outside a loop has 0 steps, hence the guard.
        const float progress = steps > 0.0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0F;
        const float t = progress * duration;
        const float pitch = recipe.startPitch + (recipe.endPitch - recipe.startPitch) * progress;
        float value = 0.0F;
        switch (recipe.wave) {
        case StandInWave::Sine:
            value = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
            break;
        case StandInWave::Square:
            value = phase < 0.5 ? 1.0F : -1.0F;
            break;
        case StandInWave::Noise:
            value = noise.Next();
            break;
        }
        // Phase is accumulated so that a sweeping pitch never makes the wave jump; keeping it in
        // [0, 1) is what the square wave's test against 0.5 relies on.
        phase += static_cast<double>(pitch) / frequency;
        phase -= std::floor(phase);
        float sample = value * volume * Envelope(recipe, t, duration);
        if (recipe.pulseRate > 0.0F) {
            const float depth = std::clamp(recipe.pulseDepth, 0.0F, 1.0F);
            // Runs 0, 1, 0 over one pulse, so a voice starts at full level and a depth of 0.5 dips
            // to half midway.
            const auto beat = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * pulsePhase));
            sample *= 1.0F - depth * beat;
            pulsePhase += static_cast<double>(recipe.pulseRate) / frequency;
            pulsePhase -= std::floor(pulsePhase);
        }
        samples[i] = sample;
    }
    return samples;
}

std::int16_t ToSample(float value)
{
    // Summed voices can pass 1; the clamp keeps them from wrapping round: 1.7 becomes 32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0F, 1.0F) * 32767.0F));
}

std::uint32_t VoiceSeed(const StandInLayer& layer, std::uint32_t mixSeed, std::size_t index, int repeat)
{
    // Gives repeats of one layer different noise: layer 0, repeat 0 is 1, and layer 1, repeat 2 is
    // 260.
    const auto take = static_cast<std::uint32_t>(index * 257U + static_cast<std::size_t>(repeat) + 1U);
    return layer.sound.seed ^ (mixSeed * 0x9E3779B9U) ^ (take * 0x85EBCA6BU);
}

struct Placement {
    std::size_t layer = 0;
    int repeat = 0;
    float start = 0.0F;
};

// A start of 0.5, every 0.25, repeated 3 times gives 0.5, 0.75 and 1. A repeat count below 1 still
// plays once, and layers past the maximum are left out.
std::vector<Placement> Place(const StandInMix& mix)
{
    std::vector<Placement> placements;
    const std::size_t layers = std::min(mix.layers.size(), static_cast<std::size_t>(MaximumStandInLayers));
    for (std::size_t index = 0; index < layers; ++index) {
        const StandInLayer& layer = mix.layers[index];
        const int repeats = std::clamp(layer.repeat, 1, MaximumStandInRepeats);
        for (int r = 0; r < repeats; ++r) {
            const float start = std::max(0.0F, layer.start + static_cast<float>(r) * std::max(0.0F, layer.every));
            placements.push_back({index, r, std::min(start, MaximumStandInDuration)});
        }
    }
    return placements;
}

float MixDuration(const StandInMix& mix, const std::vector<Placement>& placements)
{
    if (mix.duration > 0.0F) {
        return std::min(mix.duration, MaximumStandInDuration);
    }
    float end = 0.0F;
    for (const Placement& placement : placements) {
        const float length = std::clamp(mix.layers[placement.layer].sound.duration, 0.0F, MaximumStandInDuration);
        end = std::max(end, placement.start + length);
    }
    return std::min(end, MaximumStandInDuration);
}

} // namespace

PcmClip SynthesizeStandIn(const StandInRecipe& recipe)
{
    PcmClip clip;
    clip.channels = 1;
    clip.frequency = ClampedFrequency(recipe.frequency);
    const std::vector<float> voice = RenderVoice(recipe, clip.frequency, recipe.seed, false);
    clip.samples.reserve(voice.size());
    for (const float value : voice) {
        clip.samples.push_back(ToSample(value));
    }
    return clip;
}

PcmClip SynthesizeStandIn(const StandInMix& mix)
{
    PcmClip clip;
    clip.channels = 1;
    clip.frequency = ClampedFrequency(mix.frequency);
    const std::vector<Placement> placements = Place(mix);
    const float duration = MixDuration(mix, placements);
    const auto total = static_cast<std::size_t>(std::lround(duration * static_cast<float>(clip.frequency)));
    std::vector<float> sum(total, 0.0F);
    for (const Placement& placement : placements) {
        const StandInLayer& layer = mix.layers[placement.layer];
        // Rendered at the mix's frequency; the one in the layer's own recipe is not used.
        const std::vector<float> voice = RenderVoice(
            layer.sound, clip.frequency, VoiceSeed(layer, mix.seed, placement.layer, placement.repeat), mix.loop);
        const auto first = static_cast<std::size_t>(std::lround(placement.start * static_cast<float>(clip.frequency)));
        for (std::size_t i = 0; i < voice.size() && total > 0; ++i) {
            std::size_t at = first + i;
            if (at >= total) {
                if (!mix.loop) {
                    break;
                }
                // A loop folds the tail back onto its beginning: with 1000 samples in total, a
                // voice of 300 starting at 900 puts its last 200 at 0 to 199.
                at %= total;
            }
            sum[at] += voice[i];
        }
    }
    const float volume = std::clamp(mix.volume, 0.0F, 1.0F);
    clip.samples.reserve(total);
    for (const float value : sum) {
        // Volume is applied before the clamp, so a sum of 1.6 at volume 0.5 comes out as 0.8, not
        // clipped.
        clip.samples.push_back(ToSample(value * volume));
    }
    return clip;
}

} // namespace facility
