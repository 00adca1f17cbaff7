#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "game/gameflow/VYRLoadingScreenData.hpp"

namespace facility {

// The loading tips a content pack brings, read from its "loadingscreens.txt": sections that start at a
// "[name]" header, with "alignx", "aligny", "imagepath", "disablebackground" and "text" lines. Lines before the
// first header and lines of no kind are ignored; a later key wins over an earlier one; descriptions keep their
// order. Lines are cut at line feeds only, so a carriage return stays part of every value but the picture
// name. An entry's picture is "Assets/Loadingscreens/" + its picture name; a name that is no single file name
// leaves the entry without a picture, logged.
//
// The text comes from a downloaded pack, so it is refused, with the line, when it is too large, holds too many
// entries or descriptions, holds bytes that are not UTF-8, or holds a "text" line without "=".
namespace LoadingScreenDescriptions {

inline constexpr std::string_view FileName = "Assets/Loadingscreens/loadingscreens.txt";
inline constexpr std::string_view PictureFolder = "Assets/Loadingscreens/";
inline constexpr std::size_t MaxFileBytes = 1024 * 1024;
inline constexpr std::size_t MaxEntries = 512;
inline constexpr std::size_t MaxDescriptionsPerEntry = 256;

Result<std::vector<VYRLoadingScreenData>> Parse(std::string_view text);

} // namespace LoadingScreenDescriptions

} // namespace facility
