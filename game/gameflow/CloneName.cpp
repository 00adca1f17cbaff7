/*
 * Cuts the copy marks out of an object name in one left-to-right pass; a name without the mark
 * comes back unchanged.
 */
#include "game/gameflow/CloneName.hpp"

namespace facility {

std::string StripClone(std::string_view name)
{
    constexpr std::string_view mark = "(Clone)";
    std::string stripped;
    stripped.reserve(name.size());
    for (std::size_t at = name.find(mark); at != std::string_view::npos; at = name.find(mark)) {
        std::string_view before = name.substr(0, at);
        // One space goes with each mark; a second stays.
        if (before.ends_with(' ')) {
            before.remove_suffix(1);
        }
        stripped += before;
        name.remove_prefix(at + mark.size());
    }
    stripped += name;
    return stripped;
}

} // namespace facility
