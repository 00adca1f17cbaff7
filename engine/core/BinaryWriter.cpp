/*
 * Holds the writer's buffer growth and its variable-length and string encodings.
 */
#include "engine/core/BinaryWriter.hpp"

#include <algorithm>
#include <bit>

namespace facility {

void BinaryWriter::Grow(std::size_t count)
{
    // Resized, not just reserved, because Room measures spare space by size; doubling keeps
    // repeated small writes cheap.
    bytes.resize(std::max({length + count, 2 * length, std::size_t{64}, bytes.capacity()}));
}

void BinaryWriter::WriteDouble(double value) { WriteInt64(std::bit_cast<std::int64_t>(value)); }

void BinaryWriter::WriteLeb128(std::uint32_t value)
{
    do {
        auto group = static_cast<std::uint8_t>(value & 0x7FU);
        value >>= 7;
        // The high bit announces another group: 300 becomes AC 02, and zero still writes one byte.
        if (value != 0) {
            group |= 0x80U;
        }
        WriteByte(group);
    } while (value != 0);
}

void BinaryWriter::WriteString(std::string_view text)
{
    WriteLeb128(static_cast<std::uint32_t>(text.size()));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace facility
