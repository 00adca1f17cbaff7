/*
 * Registers the OpenAL and null back-ends and lets the registry pick one, then pairs it with a
 * libsndfile decoder that is made in either case.
 */
#include "engine/app/AudioOutput.hpp"

#include "engine/app/BackendRegistry.hpp"
#include "engine/backends/openal/OpenAlAudioService.hpp"
#include "engine/backends/sndfile/SndfileDecoder.hpp"
#include "engine/services/audio/NullAudioService.hpp"

namespace facility {

AudioOutput OpenAudioOutput(const AudioOutputSettings& settings)
{
    // Order matters here: the registry takes the first entry as its default and the last as its
    // fallback.
    BackendRegistry<AudioService> services("audio");
    services.Register("openal", [&]() -> Result<std::unique_ptr<AudioService>> {
        OpenAlSettings openAl;
        openAl.deviceName = settings.deviceName;
        auto device = OpenAlAudioService::Create(openAl);
        if (!device.ok()) {
            return device.status();
        }
        return std::unique_ptr<AudioService>(std::move(device).value());
    });
    services.Register("null", []() -> Result<std::unique_ptr<AudioService>> {
        return std::unique_ptr<AudioService>(std::make_unique<NullAudioService>());
    });

    AudioOutput output;
    output.decoder = std::make_unique<SndfileDecoder>();
    // An empty name selects the default, while "null" keeps the OpenAL factory from being called
    // at all.
    output.service = services.Create(settings.headless ? "null" : "");
    return output;
}

} // namespace facility
