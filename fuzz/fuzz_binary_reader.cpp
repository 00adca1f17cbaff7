// Reads the input as a script of mixed reads: each byte chooses the next kind of read, so every reader path
// meets truncated and hostile data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/BinaryReader.hpp"

namespace {

// Makes one read chosen by the kind byte and ignores whether it worked, since the reader's state
// is judged once, after the loop in the entry point.
void ReadOne(facility::BinaryReader& reader, std::uint8_t kind)
{
    std::uint8_t byte = 0;
    std::int16_t int16 = 0;
    std::uint16_t uint16 = 0;
    std::int32_t int32 = 0;
    std::uint32_t uint32 = 0;
    std::int64_t int64 = 0;
    float real = 0;
    double real64 = 0;
    std::string text;
    std::span<const std::uint8_t> bytes;
    // The remainder maps all 256 byte values onto twelve cases, so 25 gives 1, a counted block,
    // and only remainder 11 reaches the default.
    switch (kind % 12) {
    case 0:
        reader.ReadByte(byte);
        break;
    case 1:
        // The count comes from the input too and can be as high as 255, so it may ask for more
        // bytes than are left.
        if (reader.ReadByte(byte)) {
            reader.ReadBytes(byte, bytes);
        }
        break;
    case 2:
        reader.ReadInt16(int16);
        break;
    case 3:
        reader.ReadUInt16(uint16);
        break;
    case 4:
        reader.ReadInt32(int32);
        break;
    case 5:
        reader.ReadUInt32(uint32);
        break;
    case 6:
        reader.ReadInt64(int64);
        break;
    case 7:
        reader.ReadFloat(real);
        break;
    case 8:
        reader.ReadDouble(real64);
        break;
    case 9:
        reader.ReadLeb128(uint32);
        break;
    case 10:
        // Text is checked only after a successful read; a refused string may hold anything.
        if (reader.ReadString(text) && !facility::IsValidUtf8(text)) {
            __builtin_trap();
        }
        break;
    default:
        if (reader.ReadByte(byte)) {
            reader.Skip(byte);
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    facility::BinaryReader reader(std::span<const std::uint8_t>(data, size));
    std::uint8_t kind = 0;
    // Each pass spends at least its kind byte, so the loop cannot outlast the input.
    while (reader.remaining() > 0 && reader.ReadByte(kind)) {
        ReadOne(reader, kind);
    }
    if (!reader.ok() && reader.error().empty()) {
        __builtin_trap();
    }
    return 0;
}
