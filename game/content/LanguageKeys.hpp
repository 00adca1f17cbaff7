#pragma once

#include <span>
#include <string_view>

namespace facility {

// The language keys the game's code asks for by their full name, grouped as the game uses them. Every
// language file must hold them all; keys built from parts ("game.items." + item id) are not listed here.
std::span<const std::string_view> FixedLanguageKeys();

} // namespace facility
