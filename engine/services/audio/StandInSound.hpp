#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/audio/PcmClip.hpp"

namespace facility {

enum class StandInWave { Sine, Square, Noise };

// A generated placeholder sound: a tone (sine or square), a sweep when the two pitches differ, or a burst
// of noise, under an attack-and-release envelope. A short noise burst is a click; a low sine is a hum.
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
};

inline constexpr float MaximumStandInDuration = 30.0F;

// Mono samples; the same recipe always gives the same samples. The duration is capped and the sample rate
// brought into 8000..48000.
PcmClip SynthesizeStandIn(const StandInRecipe& recipe);

} // namespace facility
