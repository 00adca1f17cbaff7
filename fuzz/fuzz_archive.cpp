// Packed asset files come from downloads: opening one and reading every entry must never crash, whatever
// its index and entries claim.
#include "engine/backends/libzip/ZipArchive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kEntryCap = 1 << 20;
    facility::Result<std::shared_ptr<facility::Archive>> archive =
        facility::ZipArchive::OpenFromMemory({data, data + size}, "fuzz.zip");
    if (!archive) {
        return 0;
    }
    for (const std::string& entry : (*archive)->Entries()) {
        (void)(*archive)->Read(entry, kEntryCap);
    }
    return 0;
}
