#pragma once

#include <vector>

#include "game/gameflow/VYRLoadingScreenData.hpp"

namespace facility {

// The tips the loading screen cycles through with the built-in content: warnings about the facility's
// entities, on a dark background, without pictures. A content pack brings its own.
[[nodiscard]] std::vector<VYRLoadingScreenData> BuiltInLoadingTips();

} // namespace facility
