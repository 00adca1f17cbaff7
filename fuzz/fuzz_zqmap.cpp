// Reads the input as a facility map file: the first byte chooses the variant (odd for ".zqmap2"), the rest is
// the file. Whatever is read must keep the reader's bounds and dump as JSON.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/facility/ZqMap.hpp"
#include "game/facility/ZqMapJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace facility;
    if (size == 0) {
        return 0;
    }
    const ZqMapVariant variant = (data[0] & 1U) != 0 ? ZqMapVariant::Two : ZqMapVariant::Plain;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const ZqMap map = ReadZqMap(file, variant);
    if (map.rooms.size() > file.size() / SmallestZqMapRecordBytes) {
        __builtin_trap();
    }
    if (map.error && map.error->offset > file.size()) {
        __builtin_trap();
    }
    for (const ZqMapRoom& room : map.rooms) {
        // A stored byte takes at most two bytes of UTF-8.
        if (room.column < 0 || room.column > MaxZqMapColumnCode || room.name.size() > 2 * MaxZqMapNameBytes ||
            room.ignoredText.size() > 2 * MaxZqMapNameBytes) {
            __builtin_trap();
        }
    }
    (void)ZqMapJson(map).Dump();
    return 0;
}
