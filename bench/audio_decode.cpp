// Decode speed of long music files, as the radio and the music folder load them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/backends/sndfile/SndfileDecoder.hpp"
#include "engine/backends/sndfile/SndfileEncoder.hpp"
#include "engine/services/audio/StandInSound.hpp"

namespace {

using facility::EncodedAudio;

// Builds the input in memory: a synthesised mono clip is widened to stereo, then encoded in the
// format asked for.
std::shared_ptr<const std::vector<std::uint8_t>> LongFile(EncodedAudio format)
{
    facility::StandInRecipe sweep{facility::StandInWave::Sine, 100.0F, 4000.0F, 30.0F};
    sweep.frequency = 44100;
    const facility::PcmClip mono = facility::SynthesizeStandIn(sweep);
    facility::PcmClip stereo;
    stereo.channels = 2;
    stereo.frequency = mono.frequency;
    stereo.samples.reserve(mono.samples.size() * 2);
    // Channels are interleaved, so each mono sample is written twice: a, b becomes a, a, b, b.
    for (const auto sample : mono.samples) {
        stereo.samples.push_back(sample);
        stereo.samples.push_back(sample);
    }
    return std::make_shared<const std::vector<std::uint8_t>>(facility::EncodeWithSndfile(stereo, format).value());
}

void DecodeLongFile(benchmark::State& state, EncodedAudio format)
{
    // Encoded once before the timed loop, so the figure covers decoding alone.
    const auto bytes = LongFile(format);
    const facility::SndfileDecoder decoder;
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto clip = decoder.Decode(bytes, "long");
        frames += clip->frames();
        benchmark::DoNotOptimize(clip);
    }
    // Dividing by the 44100 set in LongFile turns frames into seconds of audio, and kIsRate
    // divides that by the measured time. Ten decodes of 1,323,000 frames are 300 seconds of audio;
    // in 2 measured seconds that gives 150.
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(DecodeLongFile, ogg_vorbis_30s, EncodedAudio::OggVorbis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeLongFile, mp3_30s, EncodedAudio::Mp3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
