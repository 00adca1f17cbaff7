#include "engine/services/audio/AudioClipLoader.hpp"

#include <fstream>
#include <system_error>

#include "engine/services/audio/MonoAudioStream.hpp"
#include "engine/services/audio/WavWriter.hpp"

namespace facility {

namespace {

// Makes each stream opened from another source mono. The format it reports has to match what those
// streams deliver, so the channel count is overridden here and the mixing is left to
// MonoAudioStream.
class MonoAudioStreamSource final : public AudioStreamSource {
public:
    explicit MonoAudioStreamSource(std::shared_ptr<const AudioStreamSource> inner) : source(std::move(inner)) {}

    [[nodiscard]] AudioFormat format() const override
    {
        AudioFormat mono = source->format();
        mono.channels = 1;
        return mono;
    }

    [[nodiscard]] Result<std::unique_ptr<AudioStream>> Open() const override
    {
        auto stream = source->Open();
        if (!stream) {
            return stream.status();
        }
        return std::unique_ptr<AudioStream>(std::make_unique<MonoAudioStream>(std::move(*stream)));
    }

private:
    std::shared_ptr<const AudioStreamSource> source;
};

} // namespace

Result<AudioClipId> LoadAudioClip(AudioService& service, const AudioDecoder& decoder, std::vector<std::uint8_t> bytes,
                                  std::string name, const AudioClipOptions& options)
{
    // Shared, because a streamed source may still need the bytes after this call returns; Decode
    // below uses the same buffer without a copy.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    auto source = decoder.Open(shared, name);
    if (!source) {
        return source.status();
    }
    const AudioFormat format = (*source)->format();
    // With the default limit of 10 seconds, 480000 frames at 48000 Hz are exactly 10 and are
    // decoded whole; one frame more is streamed.
    const double length = static_cast<double>(format.frames) / format.frequency;
    if (length > options.streamLongerThan) {
        std::shared_ptr<const AudioStreamSource> streamed = std::move(*source);
        // A source that is already mono goes through without the wrapper.
        if (options.positional && format.channels > 1) {
            streamed = std::make_shared<MonoAudioStreamSource>(std::move(streamed));
        }
        return service.CreateStreamedClip(std::move(name), std::move(streamed));
    }
    auto pcm = decoder.Decode(std::move(shared), name);
    if (!pcm) {
        return pcm.status();
    }
    return service.CreateClip(std::move(name), options.positional ? DownmixToMono(*pcm) : std::move(*pcm));
}

Result<AudioClipId> LoadAudioClipFile(AudioService& service, const AudioDecoder& decoder,
                                      const std::filesystem::path& path, const AudioClipOptions& options)
{
    const std::string name = path.filename().string();
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return Result<AudioClipId>::Error("cannot read '" + name + "': " + error.message());
    }
    // Checked before the buffer is allocated, so an oversized file is refused without taking
    // memory for it.
    if (size > decoder.limits().maxInputBytes) {
        return Result<AudioClipId>::Error("cannot load '" + name + "': the file is too large");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // Reading fewer bytes than the measured size counts as a failure, so a file that shrank in
    // between gives an error instead of a tail of zeros.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return Result<AudioClipId>::Error("cannot read '" + name + "'");
    }
    return LoadAudioClip(service, decoder, std::move(bytes), name, options);
}

Result<AudioClipId> LoadStandInClip(AudioService& service, const AudioDecoder& decoder, const StandInRecipe& recipe,
                                    std::string name, const AudioClipOptions& options)
{
    return LoadAudioClip(service, decoder, EncodeWav(SynthesizeStandIn(recipe)), std::move(name), options);
}

} // namespace facility
