#include "game/content/StandInClips.hpp"

#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"
#include "game/content/StandInSounds.hpp"

namespace facility {

StandInRecipe RecipeOf(const StandInClip& clip, int sampleRate)
{
    StandInRecipe recipe;
    recipe.startPitch = clip.pitch;
    recipe.endPitch = clip.pitch;
    recipe.duration = clip.seconds;
    recipe.seed = clip.seed;
    recipe.frequency = sampleRate;
    switch (clip.family) {
    case StandInFamily::Door:
        recipe.endPitch = clip.pitch * 0.5F;
        break;
    case StandInFamily::Step:
    case StandInFamily::Impact:
    case StandInFamily::Noise:
        recipe.wave = StandInWave::Noise;
        break;
    case StandInFamily::Click:
    case StandInFamily::Alarm:
        recipe.wave = StandInWave::Square;
        recipe.volume = 0.5F;
        break;
    case StandInFamily::Voice:
        recipe.wave = StandInWave::Square;
        recipe.endPitch = clip.pitch * 1.25F;
        recipe.volume = 0.4F;
        break;
    case StandInFamily::Sting:
        recipe.endPitch = clip.pitch * 2.0F;
        break;
    case StandInFamily::Hum:
    case StandInFamily::Music:
        break;
    }
    if (clip.loop) {
        // A loop joins its end to its start, so it must not fade in or out.
        recipe.attack = 0.0F;
        recipe.release = 0.0F;
    }
    return recipe;
}

Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& audio, const StandInClip& clip, int sampleRate)
{
    PcmClip pcm = SynthesizeStandIn(RecipeOf(clip, sampleRate));
    Result<AudioClipId> id = audio.CreateClip(clip.name, std::move(pcm));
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
