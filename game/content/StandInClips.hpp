#pragma once

#include <memory>

#include "engine/core/Result.hpp"

namespace facility {

class AudioClip;
class AudioService;
struct StandInClip;
struct StandInRecipe;

// How the built-in content turns a stand-in recipe of the sound table into a sound: each family gets the tone,
// sweep or noise that tells it apart (doors sweep down, steps click, hums drone, alarms blare).
StandInRecipe RecipeOf(const StandInClip& clip, int sampleRate);

// Generates the clip and loads it into the audio service; the caller owns the result.
Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& audio, const StandInClip& clip, int sampleRate);

} // namespace facility
