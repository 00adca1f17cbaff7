#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.hpp"

namespace facility {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// The stored-preferences file is one JSON object:
//   {"format": 1, "ints": {"antiAlias": 0}, "floats": {"screenGamma": 1.5}, "texts": {"mod": "original"}}
// Every section is optional, nothing else may appear, a key appears in one section only, integers must fit
// 32 bits and floats must be finite single-precision numbers. The file is at most PreferencesFileMaxBytes.
inline constexpr std::size_t PreferencesFileMaxBytes = 1024 * 1024;

Result<PreferenceEntries> ParsePreferences(std::string_view text);
std::string FormatPreferences(const PreferenceEntries& entries);

} // namespace facility
