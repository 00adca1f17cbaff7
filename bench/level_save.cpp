#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "bench/BuiltInContent.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/SaveLoad.hpp"

namespace facility {
namespace {

constexpr double FrameSeconds = 0.02;

// A whole generated level of the built-in content with the saved-game service of the game scene, its saves in
// a folder of its own.
class SavedLevel {
public:
    SavedLevel() : clock(*ownedClock), engine(std::move(ownedClock)) {}
    ~SavedLevel() { std::filesystem::remove_all(folders.persistent); }
    SavedLevel(const SavedLevel&) = delete;
    SavedLevel& operator=(const SavedLevel&) = delete;

    bool Build()
    {
        if (!bench::LoadBuiltInContent(engine)) {
            return false;
        }
        folders.persistent = std::filesystem::temp_directory_path() / "facility-bench-level-save";
        engine.services().Provide(folders);
        const Handle<MapGenerator> generator = SetUpGeneratedLevel(engine.scenes(), 42);
        engine.scenes().CreateObject("Objects", generator->transform().parent()).SetTag("Objects");
        generator->StartCoroutine(generator->CreateMap());
        while (generator && !generator->roomsStand()) {
            Frame();
        }
        saves = engine.scenes().CreateObject("SaveLoad").AddComponent<SaveLoad>();
        Frame();
        return static_cast<bool>(saves);
    }

    void Frame()
    {
        clock.Advance(FrameSeconds);
        engine.RunFrame();
    }

    std::unique_ptr<ManualClock> ownedClock = std::make_unique<ManualClock>();
    ManualClock& clock;
    Engine engine;
    ContentFolders folders;
    Handle<SaveLoad> saves;
};

// One save of the level as it stands: every level object, the hub and the file written.
void LevelSaveGame(benchmark::State& state)
{
    SavedLevel level;
    if (!level.Build()) {
        state.SkipWithError("the built-in content did not load; run from the source folder");
        return;
    }
    for (auto _ : state) {
        if (!level.saves->SaveGame("bench")) {
            state.SkipWithError("the level was not saved");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(level.saves->ots_list.size());
}
BENCHMARK(LevelSaveGame)->Unit(benchmark::kMillisecond);

// The restore of that level without its 3 s wait: every saved object re-created from its template and the
// values pushed; the clearing between rounds is not timed.
void LevelRestore(benchmark::State& state)
{
    SavedLevel level;
    if (!level.Build()) {
        state.SkipWithError("the built-in content did not load; run from the source folder");
        return;
    }
    const LevelSaveable record = level.saves->CollectRecord();
    for (auto _ : state) {
        state.PauseTiming();
        level.saves->ClearLevel();
        level.Frame();
        state.ResumeTiming();
        level.saves->RestoreLevel(record);
    }
    state.counters["objects"] = static_cast<double>(record.ots_list->size());
}
BENCHMARK(LevelRestore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
