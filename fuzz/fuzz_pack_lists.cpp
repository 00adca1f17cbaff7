// Reads the input as the pack repository's "Database.json" and as a pack's "Mod.json". Whatever is accepted must
// keep the readers' bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/content/ModDatabase.hpp"
#include "game/content/ModDescription.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto database = facility::ModDatabase::Parse(text);
        database && database->names.size() > facility::ModDatabase::MaxNames) {
        __builtin_trap();
    }
    if (const auto description = facility::ModDescription::Parse(text); description) {
        if (size > facility::ModDescription::MaxBytes) {
            __builtin_trap();
        }
        (void)description->Bottom();
    }
    return 0;
}
