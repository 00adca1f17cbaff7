#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Text.hpp"

// Texts typed by the player or read from files: parsing and decoding must never crash, a float that parses must
// show as text that parses again, and a text escaped for the log holds no control character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    facility::ParseInt(text);
    const facility::Result<float> number = facility::ParseFloat(text);
    if (number && !facility::ParseFloat(facility::FormatFloat(*number))) {
        std::abort();
    }
    const std::u16string units = facility::Utf8ToUtf16(text);
    if (units.size() > text.size()) {
        std::abort();
    }
    const std::string escaped = facility::EscapeForLog(text);
    for (const char c : escaped) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            std::abort();
        }
    }
    facility::ContainsIgnoreCaseAscii(text, facility::ToUpperAscii(text.substr(0, size / 2)));
    return 0;
}
