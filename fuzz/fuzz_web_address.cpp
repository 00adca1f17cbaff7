#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/platform/WebAddress.hpp"

// Addresses handed to the system's browser: only an http or https address of printable ASCII without blanks, at
// most 2048 bytes, is ever accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    if (!facility::IsWebAddress(address)) {
        return 0;
    }
    std::string scheme(address.substr(0, 8));
    for (char& c : scheme) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if ((scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) || size > 2048) {
        std::abort();
    }
    for (const char c : address) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            std::abort();
        }
    }
    return 0;
}
