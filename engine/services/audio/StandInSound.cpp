#include "engine/services/audio/StandInSound.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace facility {

namespace {

// Our own generator, so that noise is the same on every platform and never draws from the game's seed.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9U : seed) {}
    float Next()
    {
        state ^= state << 13U;
        state ^= state >> 17U;
        state ^= state << 5U;
        return static_cast<float>(state) / 2147483648.0F - 1.0F;
    }

private:
    std::uint32_t state;
};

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

} // namespace

PcmClip SynthesizeStandIn(const StandInRecipe& recipe)
{
    PcmClip clip;
    clip.channels = 1;
    clip.frequency = std::clamp(recipe.frequency, 8000, 48000);
    const float duration = std::clamp(recipe.duration, 0.0F, MaximumStandInDuration);
    const auto frames = static_cast<std::size_t>(std::lround(duration * static_cast<float>(clip.frequency)));
    const float volume = std::clamp(recipe.volume, 0.0F, 1.0F);
    clip.samples.resize(frames);

    NoiseSource noise(recipe.seed);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const float progress = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0F;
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
        phase += static_cast<double>(pitch) / clip.frequency;
        phase -= std::floor(phase);
        const float sample = value * volume * Envelope(recipe, t, duration);
        clip.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
    }
    return clip;
}

} // namespace facility
