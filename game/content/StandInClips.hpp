#pragma once

#include <memory>

#include "engine/core/Result.hpp"

namespace facility {

class AudioClip;
class AudioService;
struct StandInClip;
struct StandInMix;

// How the built-in content turns a stand-in of the sound table into a layered sound, one recipe per family: a
// door sweeps then thuds, an impact is noise over a tone, a voice speaks in formant bursts, music plays chords
// and an alarm alternates two tones. The clip's seed picks the variations (vowels, chord length), so the same
// stand-in always sounds the same. The mix lasts exactly the stand-in's seconds.
StandInMix MixOf(const StandInClip& clip, int sampleRate);

// Loads the clip into the audio service with its name and length at once; its samples are generated on its
// first play. The caller owns the result.
Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& audio, const StandInClip& clip, int sampleRate);

} // namespace facility
