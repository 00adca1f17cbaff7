// Writing and reading a full saved game as the game writes one: every member filled, every level object with
// its own template and state text, ten inventory slots and a squad. The 400-object record is a level as it
// stands; the 6,400-object one shows how the cost grows. A copy of the same bytes is the yardstick.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "game/gameflow/SaveGameCodec.hpp"

namespace facility {
namespace {

constexpr std::array<const char*, 8> objectIds = {"room2storage", "room1start", "door",     "keycard3",
                                                  "173",          "gasmask",    "room3pit", "battery"};

SaveableLevelObject LevelObjectAt(int index)
{
    SaveableLevelObject object;
    object.id = std::string(objectIds[static_cast<std::size_t>(index) % objectIds.size()]);
    object.RoomID = *object.id + "_" + std::to_string(index * 41) + "0" + std::to_string(index * 20);
    object.EventActivated = index % 3 == 0;
    object.roomEntered = index % 2 == 0;
    object.EventState = index % 7;
    object.posX = static_cast<float>(index) * 20.5F;
    object.posY = static_cast<float>(index % 3) * 0.25F;
    object.posZ = static_cast<float>(index % 17) * 20.5F;
    object.rotX = 0.0F;
    object.rotY = 0.70710677F;
    object.rotZ = 0.0F;
    object.rotW = 0.70710677F;
    object.roomShape = 1 + index % 5;
    return object;
}

LevelSaveable FullSave(int objects)
{
    LevelSaveable record;
    record.SaveVersion = CurrentSaveVersion;
    record.SaveTime = "05/03/2024 21:07:09";
    record.difficulty = 2;
    record.achievements = std::vector<std::string>{"106", "049", "096", "939", "966"};
    record.ots_list.emplace();
    for (int i = 0; i < objects; ++i) {
        record.ots_list->push_back(LevelObjectAt(i));
    }
    record.VYR1025states = std::vector<float>{12.5F, 0, 3, 0, 0, 41};
    record.AccessCode = "4817";
    record.MTCode = "0937";
    record.ntf = std::vector<NTF_save>(4, NTF_save{true, false, true, false, false});
    record.items.emplace();
    for (int i = 0; i < 10; ++i) {
        SaveableCellData cell;
        cell.id = i;
        cell.str = i < 6 ? "radio" : "";
        cell.s1 = i % 3;
        cell.it = i;
        cell.pickSound = 2;
        cell.cupName = i == 3 ? std::optional<std::string>("coffee") : std::nullopt;
        cell.clipboardItems = std::vector<std::optional<std::string>>{"key1", std::nullopt, "radio", std::nullopt};
        cell.battery = 100 - i;
        record.items->push_back(cell);
    }
    record.ntf_announc = std::vector<bool>{true, false, true, false};
    record.mapSeed = 346;
    record.originalSeed = "abc";
    record.Bloodloss = 12.5F;
    record.Injuries = 0.5F;
    record.runSpeed = 6;
    record.walkSpeed = 3;
    record.maxStamina = 19;
    record.roomsCount = objects;
    record.roomsFounded = objects / 3;
    return record;
}

void BM_WriteFullSave(benchmark::State& state)
{
    const LevelSaveable record = FullSave(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto written = WriteLevelSaveable(record);
        bytes = written->size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WriteFullSave)->Arg(400)->Arg(6400);

void BM_ReadFullSave(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(FullSave(static_cast<int>(state.range(0)))).value();
    for (auto _ : state) {
        auto read = ReadLevelSaveable(bytes);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReadFullSave)->Arg(400)->Arg(6400);

// One save and one load of the level: the figure the goal of ten thousand a second is about.
void BM_WriteAndReadFullSave(benchmark::State& state)
{
    const LevelSaveable record = FullSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto read = ReadLevelSaveable(WriteLevelSaveable(record).value());
        benchmark::DoNotOptimize(read);
    }
    state.counters["saves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(WriteLevelSaveable(record)->size());
}
BENCHMARK(BM_WriteAndReadFullSave)->Arg(400)->Arg(6400);

void BM_CopyFullSaveBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = WriteLevelSaveable(FullSave(static_cast<int>(state.range(0)))).value();
    for (auto _ : state) {
        std::vector<std::uint8_t> copy = bytes;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyFullSaveBytes)->Arg(400)->Arg(6400);

// A copy of the record itself, every text and list allocated anew: no reader that returns the record can take less.
void BM_CopyFullSaveRecord(benchmark::State& state)
{
    const LevelSaveable record = FullSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LevelSaveable copy = record;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFullSaveRecord)->Arg(400)->Arg(6400);

} // namespace
} // namespace facility

BENCHMARK_MAIN();
