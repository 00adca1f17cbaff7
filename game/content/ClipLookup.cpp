/*
 * Finds a clip's position by walking the names in order and returning at the first match, or no
 * value when the walk ends without one.
 */
#include "game/content/ClipLookup.hpp"

namespace facility {

std::optional<std::size_t> FindClipByPart(std::span<const std::string> names, std::string_view text)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // An empty text is contained in every name, so it picks the first entry that isn't empty.
        if (!names[i].empty() && names[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindClipByName(std::span<const std::string> names, std::string_view text)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && names[i] == text) {
            return i;
        }
    }
    return std::nullopt;
}

bool IsBreachAlarmName(std::string_view name, std::string_view packAudioExtension)
{
    constexpr std::string_view alarm = "Alarm";
    if (name == alarm || name == "Alarm.ogg") {
        return true;
    }
    // The size test keeps out names with anything in between: with ".mp3" the name must have 5 + 4
    // = 9 characters, so "Alarm2.mp3" fails.
    return !packAudioExtension.empty() && name.size() == alarm.size() + packAudioExtension.size() &&
           name.starts_with(alarm) && name.ends_with(packAudioExtension);
}

} // namespace facility
