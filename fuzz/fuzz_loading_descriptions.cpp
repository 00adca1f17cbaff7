// Reads the input as a pack's loading-tips file. Whatever is accepted must keep the reader's bounds, and every
// picture it names must lie in the pack's picture folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/gameflow/LoadingScreenDescriptions.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace descriptions = facility::LoadingScreenDescriptions;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = descriptions::Parse(text);
    if (!entries) {
        return 0;
    }
    if (entries->size() > descriptions::MaxEntries) {
        __builtin_trap();
    }
    for (const auto& entry : *entries) {
        if (entry.descriptions.size() > descriptions::MaxDescriptionsPerEntry) {
            __builtin_trap();
        }
        const std::string_view picture = entry.image;
        if (!picture.empty() &&
            (!picture.starts_with(descriptions::PictureFolder) ||
             picture.substr(descriptions::PictureFolder.size()).find('/') != std::string_view::npos)) {
            __builtin_trap();
        }
    }
    return 0;
}
