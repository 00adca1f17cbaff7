// The built-in sound table's stand-ins: what the registry pays when it wakes (clips announced, nothing
// generated) and what generating every clip would cost, as the first play of each does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/audio/StandInSound.hpp"
#include "game/content/SoundSlots.hpp"
#include "game/content/StandInClips.hpp"
#include "game/content/StandInSounds.hpp"

namespace {

// The table is loaded on the first call and shared by both benchmarks. Each calls this before its
// timed loop, so reading the JSON is not measured. Without FACILITY_SOURCE_DIR the path is taken
// from the current directory, so the program then has to be started from the source root.
const facility::StandInSounds& Table()
{
    static const facility::StandInSounds table = [] {
        const char* folder = std::getenv("FACILITY_SOURCE_DIR");
        const std::filesystem::path source = folder != nullptr ? folder : std::filesystem::current_path();
        return facility::StandInSounds::Load(source / "data/sounds/stand-ins.json").value();
    }();
    return table;
}

void AnnounceTheTable(benchmark::State& state)
{
    const facility::StandInSounds& table = Table();
    for (auto _ : state) {
        // A new service and an empty list in each iteration make every pass announce the whole
        // table from nothing. The clips are declared after the service they were made with, so
        // they are destroyed before it.
        facility::NullAudioService audio;
        std::vector<std::unique_ptr<facility::AudioClip>> clips;
        for (std::size_t slot = 0; slot < facility::SoundSlotCount; ++slot) {
            for (const facility::StandInClip& clip : table.Clips(slot)) {
                clips.push_back(facility::MakeStandInClip(audio, clip, table.SampleRate()).value());
            }
        }
        benchmark::DoNotOptimize(clips);
    }
}

void GenerateTheTable(benchmark::State& state)
{
    const facility::StandInSounds& table = Table();
    double seconds = 0.0;
    for (auto _ : state) {
        for (std::size_t slot = 0; slot < facility::SoundSlotCount; ++slot) {
            for (const facility::StandInClip& clip : table.Clips(slot)) {
                const facility::PcmClip pcm = facility::SynthesizeStandIn(facility::MixOf(clip, table.SampleRate()));
                seconds += pcm.length();
                benchmark::DoNotOptimize(pcm.samples.data());
            }
        }
    }
    // The sum covers the audio generated in the loop, and the rate divides it by the measured
    // time: 120 seconds of sound made in 4 seconds would show as 30.
    state.counters["audio_seconds_per_second"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(AnnounceTheTable)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateTheTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
