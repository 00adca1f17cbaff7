#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Record.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// The library name our writer puts into every saved game and template, fixed for ever. The reader never
// compares it, so files of any writer that uses the same class and member names load.
inline constexpr std::string_view GameLibraryName = "Facility, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The `SaveVersion` of every saved game; the menu's list refuses files of any other version.
inline constexpr std::int32_t CurrentSaveVersion = 8;

// The record tree of a saved game or template, every member in saved order.
nrbf::Object ToRecord(const LevelSaveable& record);
// The saved game held by a record tree: members are found by name and their types checked; extra members are
// ignored and a missing one makes the tree broken. A null entry inside a list is skipped with a log line.
Result<LevelSaveable> FromRecord(const nrbf::Object& root);

Result<std::vector<std::uint8_t>> WriteLevelSaveable(const LevelSaveable& record);
Result<LevelSaveable> ReadLevelSaveable(std::span<const std::uint8_t> bytes);

} // namespace facility
