// Writing and reading a full saved game: 400 level objects and 10 inventory slots.
#include <benchmark/benchmark.h>

#include "game/gameflow/SaveGameCodec.hpp"

namespace facility {
namespace {

LevelSaveable FullSave()
{
    LevelSaveable record;
    record.SaveVersion = CurrentSaveVersion;
    record.SaveTime = "05/03/2024 21:07:09";
    record.achievements = std::vector<std::string>{"106", "049", "096"};
    record.ots_list.emplace();
    for (int i = 0; i < 400; ++i) {
        SaveableLevelObject object;
        object.id = "room2storage";
        object.RoomID = "room2storage_" + std::to_string(i * 41) + "0" + std::to_string(i * 20);
        object.posX = static_cast<float>(i) * 20.5F;
        object.posZ = static_cast<float>(i % 17) * 20.5F;
        object.rotY = 0.70710677F;
        object.rotW = 0.70710677F;
        object.roomShape = 1 + i % 5;
        record.ots_list->push_back(object);
    }
    record.items.emplace();
    for (int i = 0; i < 10; ++i) {
        SaveableCellData cell;
        cell.id = i;
        cell.str = i < 4 ? "radio" : "";
        cell.clipboardItems = i == 1 ? std::optional(std::vector<std::optional<std::string>>(20)) : std::nullopt;
        record.items->push_back(cell);
    }
    record.VYR1025states = std::vector<float>(6, 1.0F);
    record.ntf_announc = std::vector<bool>(4, false);
    return record;
}

// Records per save: the root, its lists and arrays, and every nested record.
constexpr std::int64_t recordsPerSave = 1 + 3 + 3 + 400 + 10 + 1 + 2;

void BM_WriteFullSave(benchmark::State& state)
{
    const LevelSaveable record = FullSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto written = WriteLevelSaveable(record);
        bytes = written->size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * recordsPerSave);
}
BENCHMARK(BM_WriteFullSave);

void BM_ReadFullSave(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(FullSave()).value();
    for (auto _ : state) {
        auto read = ReadLevelSaveable(bytes);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * recordsPerSave);
}
BENCHMARK(BM_ReadFullSave);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
