#include "game/gameflow/GameText.hpp"

namespace facility {

std::string GameText(std::string_view key) { return std::string(key); }

} // namespace facility
