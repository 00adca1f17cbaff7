#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/audio/PcmClip.hpp"

namespace facility {

enum class StandInWave { Sine, Square, Noise };

// A generated placeholder sound: a tone (sine or square), a sweep when the two pitches differ, or a burst
// of noise, under an attack-and-release envelope. A short noise burst is a click; a low sine is a hum. A pulse
// rate above 0 beats the level up and down that many times a second (`pulseDepth` 1 down to silence): a tone
// pulsed at a voice's pitch makes a formant burst.
struct StandInRecipe {
    StandInWave wave = StandInWave::Sine;
    float startPitch = 440.0F;
    float endPitch = 440.0F;
    float duration = 0.25F;
    float volume = 0.8F;
    float attack = 0.005F;
    float release = 0.05F;
    std::uint32_t seed = 1;
    int frequency = 22050;
    float pulseRate = 0.0F;
    float pulseDepth = 1.0F;
};

// One voice of a layered stand-in: `sound` starts `start` seconds into the clip and plays `repeat` times,
// one start every `every` seconds (two alternating alarm tones are two layers repeating out of step).
struct StandInLayer {
    StandInRecipe sound;
    float start = 0.0F;
    int repeat = 1;
    float every = 0.0F;
};

// Several voices mixed into one clip: a door is a sweep then a thud, an impact noise over a tone, music a few
// chords. Voices add up (keep their volumes summing to about 1); each layer's `sound.frequency` is ignored in
// favour of the mix's. A loop's end joins its start: sound running past the end wraps round to the beginning,
// every voice is tuned to whole cycles of its length, and nothing fades at the seam.
struct StandInMix {
    std::vector<StandInLayer> layers;
    // Seconds; 0 ends the clip where its last voice ends.
    float duration = 0.0F;
    bool loop = false;
    float volume = 1.0F;
    // Mixed into every voice's noise seed, so that one recipe gives different takes per seed.
    std::uint32_t seed = 1;
    int frequency = 22050;
};

inline constexpr float MaximumStandInDuration = 40.0F;
inline constexpr int MaximumStandInLayers = 64;
inline constexpr int MaximumStandInRepeats = 256;

// Mono samples; the same recipe always gives the same samples. The duration is capped and the sample rate
// brought into 8000..48000.
PcmClip SynthesizeStandIn(const StandInRecipe& recipe);
// The same bounds, and at most MaximumStandInLayers layers of MaximumStandInRepeats repeats each.
PcmClip SynthesizeStandIn(const StandInMix& mix);

} // namespace facility
