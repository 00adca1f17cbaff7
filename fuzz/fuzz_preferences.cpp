// Parses the input as a stored-preferences file; whatever is accepted must be written back and read again
// unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/PreferencesFormat.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = facility::ParsePreferences(text);
    if (!entries) {
        return 0;
    }
    const auto again = facility::ParsePreferences(facility::FormatPreferences(*entries));
    if (!again || *again != *entries) {
        __builtin_trap();
    }
    return 0;
}
