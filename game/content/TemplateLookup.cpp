/*
 * Both look-ups scan the list from the front, so the result is a position in the caller's full
 * list.
 */
#include "game/content/TemplateLookup.hpp"

#include "engine/core/Text.hpp"

namespace facility {

std::optional<std::size_t> FindTemplateIgnoringCase(std::span<const std::string> names, std::string_view id)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Empty names are skipped but still counted: in {"", "Key1"} the second entry gives 1. An
        // empty id finds nothing.
        if (!names[i].empty() && EqualsIgnoreCaseAscii(names[i], id)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindTemplateExactly(std::span<const std::string> names, std::string_view id)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && names[i] == id) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace facility
