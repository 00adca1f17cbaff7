/*
 * Decides whether an address may be opened by testing its bytes cheaply, length and character
 * range first, then the scheme, then the first character after it.
 */
#include "engine/services/platform/WebAddress.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace facility {

namespace {

constexpr std::size_t maxAddressBytes = 2048;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    // Only the text's side is folded to lower case, so the prefix must already be lower case.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char got) {
        const char lower = (got >= 'A' && got <= 'Z') ? static_cast<char>(got - 'A' + 'a') : got;
        return wanted == lower;
    });
}

std::size_t SchemeLength(std::string_view address)
{
    constexpr std::array<std::string_view, 2> schemes{"http://", "https://"};
    for (const std::string_view scheme : schemes) {
        if (StartsWithIgnoringCase(address, scheme)) {
            return scheme.size();
        }
    }
    return 0;
}

bool Printable(char c) { return c > ' ' && c < '\x7f'; }

} // namespace

bool IsWebAddress(std::string_view address)
{
    if (address.size() > maxAddressBytes || !std::all_of(address.begin(), address.end(), Printable)) {
        return false;
    }
    const std::size_t scheme = SchemeLength(address);
    if (scheme == 0 || scheme == address.size()) {
        return false;
    }
    const char hostStart = address[scheme];
    return hostStart != '/' && hostStart != '?' && hostStart != '#' && hostStart != '@' && hostStart != ':';
}

} // namespace facility
