#pragma once

#include <string>
#include <string_view>

namespace facility {

// The text of a language key in the chosen language (`GameLanguage.l`). Without a localisation service the key
// itself is shown, as it is for a key the language lacks.
std::string GameText(std::string_view key);

} // namespace facility
