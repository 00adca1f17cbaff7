#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Reader.hpp"
#include "engine/core/nrbf/Record.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// The library name our writer puts into every saved game and template, fixed for ever. The reader never
// compares it, so files of any writer that uses the same class and member names load.
inline constexpr std::string_view GameLibraryName = "Facility, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The `SaveVersion` of every saved game; the menu's list refuses files of any other version.
inline constexpr std::int32_t CurrentSaveVersion = 8;

// The record tree of a saved game or template, every member in saved order: what the writer's bytes hold,
// for tools and tests that look at a stream member by member.
nrbf::Object ToRecord(const LevelSaveable& record);

// Writes the record straight to its canonical bytes (those `nrbf::Write` gives its tree).
Result<std::vector<std::uint8_t>> WriteLevelSaveable(const LevelSaveable& record);
// Reads a saved game or template straight into the record: members are found by name and their types checked;
// extra members are ignored and a missing one is an error. A null entry inside a list is skipped with a log line.
Result<LevelSaveable> ReadLevelSaveable(std::span<const std::uint8_t> bytes, const nrbf::Limits& limits = {});

} // namespace facility
