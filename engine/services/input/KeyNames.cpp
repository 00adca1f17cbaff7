/*
 * Translates between key codes and names through one table, indexed by the numeric value of the
 * code, so a new key needs its name at the matching position.
 */
#include "engine/services/input/KeyNames.hpp"

#include <array>

namespace facility {

namespace {

// In the order of KeyCode.
constexpr std::array<std::string_view, keyCodeCount> names{
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Escape",
    "Return",
    "Tab",
    "Backspace",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Home",
    "End",
};

} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name)
{
    // Starts at 1, so "None" gives nullopt just as an unknown name does. The comparison is exact:
    // "A" is found at index 1, "a" is not found.
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

std::string_view KeyName(KeyCode key)
{
    const auto index = static_cast<std::size_t>(key);
    // A code beyond the table yields "None" instead of reading past its end.
    return index < names.size() ? names[index] : names[0];
}

} // namespace facility
