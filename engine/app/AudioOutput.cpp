#include "engine/app/AudioOutput.hpp"

#include "engine/backends/openal/OpenAlAudioService.hpp"
#include "engine/backends/sndfile/SndfileDecoder.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/audio/NullAudioService.hpp"

namespace facility {

AudioOutput OpenAudioOutput(const AudioOutputSettings& settings)
{
    AudioOutput output;
    output.decoder = std::make_unique<SndfileDecoder>();
    if (settings.headless) {
        output.service = std::make_unique<NullAudioService>();
        return output;
    }
    OpenAlSettings openAl;
    openAl.deviceName = settings.deviceName;
    auto device = OpenAlAudioService::Create(openAl);
    if (device) {
        output.service = std::move(*device);
        return output;
    }
    Log::Warning("Audio: " + device.error() + "; playing without sound");
    output.service = std::make_unique<NullAudioService>();
    return output;
}

} // namespace facility
