/*
 * Turns language keys into display text, reading the `GameLanguage::l` handle anew on every call.
 */
#include "game/gameflow/GameText.hpp"

#include "game/content/GameLanguage.hpp"

namespace facility {

std::string GameText(std::string_view key)
{
    GameLanguage* language = GameLanguage::l.Get();
    return language != nullptr ? (*language)[key] : std::string(key);
}

} // namespace facility
