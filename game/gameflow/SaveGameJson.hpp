#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// A saved game as one JSON object for developers: member names as keys in saved order, nested records as
// objects, lists and arrays as arrays, null as null, floats in their shortest round-trip form. A float that is
// not finite is written as the string "NaN", "Infinity" or "-Infinity".
std::string SaveGameToJson(const LevelSaveable& record);

// Reads that JSON back: every member must be present with its type; an unknown key is an error.
Result<LevelSaveable> SaveGameFromJson(std::string_view text);

} // namespace facility
