#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// The name of the built-in content, used wherever no valid pack is selected.
inline constexpr std::string_view OriginalContentName = "original";
inline constexpr std::size_t MaxModNameBytes = 128;

// A content-pack name becomes both a folder below the packs folder and part of the repository's addresses,
// so it must be one safe path segment: not empty, at most 128 bytes, not "." or "..", not starting with ".",
// no "/" "\" ":" "*" "?" quote "<" ">" "|" and no control characters.
Status CheckModName(std::string_view name);

// The active content's name from the stored preference "mod": the stored name when it is a valid pack name,
// else "original" (missing, empty, only blanks or unsafe).
std::string SelectedModName(std::optional<std::string_view> stored);

} // namespace facility
