#include "engine/services/audio/AudioClipAssets.hpp"

namespace facility {

namespace {

Result<std::unique_ptr<AudioClip>> Own(AudioService& service, const Result<AudioClipId>& created,
                                       const std::string& name)
{
    if (!created) {
        return created.status();
    }
    // Name, length and format are read back from the service, so decoded, streamed and generated
    // clips all take this one path.
    auto info = service.ClipInfo(*created);
    if (!info) {
        return Result<std::unique_ptr<AudioClip>>::Error("cannot load '" + name + "': the audio service lost it");
    }
    return std::make_unique<AudioClip>(service, *created, std::move(*info));
}

Result<std::unique_ptr<AudioClip>> MakeFromPcm(AudioService& service, PcmClip pcm, std::string name)
{
    // A recipe without samples is refused before the service is asked for a clip.
    if (pcm.samples.empty()) {
        return Result<std::unique_ptr<AudioClip>>::Error("cannot make '" + name + "': the recipe makes no sound");
    }
    // Copied first, because the name itself is moved into CreateClip while Own still needs it for
    // its message.
    const std::string label = name;
    return Own(service, service.CreateClip(std::move(name), std::move(pcm)), label);
}

} // namespace

Result<std::unique_ptr<AudioClip>> LoadClipFromFile(AudioService& service, const AudioDecoder& decoder,
                                                    const std::filesystem::path& path, const AudioClipOptions& options)
{
    return Own(service, LoadAudioClipFile(service, decoder, path, options), path.filename().string());
}

Result<std::unique_ptr<AudioClip>> LoadClipFromMemory(AudioService& service, const AudioDecoder& decoder,
                                                      std::vector<std::uint8_t> bytes, std::string name,
                                                      const AudioClipOptions& options)
{
    const std::string label = name;
    return Own(service, LoadAudioClip(service, decoder, std::move(bytes), std::move(name), options), label);
}

Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& service, const StandInMix& recipe, std::string name)
{
    return MakeFromPcm(service, SynthesizeStandIn(recipe), std::move(name));
}

Result<std::unique_ptr<AudioClip>> MakeStandInClip(AudioService& service, const StandInRecipe& recipe, std::string name)
{
    return MakeFromPcm(service, SynthesizeStandIn(recipe), std::move(name));
}

} // namespace facility
