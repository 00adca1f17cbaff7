#pragma once

#include <optional>
#include <string_view>

#include "engine/services/input/KeyCode.hpp"

namespace facility {

// Keys by the names data files give them: "A" to "Z", "Alpha0" to "Alpha9", "Space", "Escape", "LeftShift",
// "UpArrow", "F1" and so on, as the KeyCode values are named.
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

} // namespace facility
