#include "engine/core/BinaryWriter.hpp"

#include <bit>

namespace facility {

void BinaryWriter::WriteFloat(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }

void BinaryWriter::WriteDouble(double value) { WriteInt64(std::bit_cast<std::int64_t>(value)); }

void BinaryWriter::WriteLeb128(std::uint32_t value)
{
    do {
        auto group = static_cast<std::uint8_t>(value & 0x7FU);
        value >>= 7;
        if (value != 0) {
            group |= 0x80U;
        }
        bytes.push_back(group);
    } while (value != 0);
}

void BinaryWriter::WriteString(std::string_view text)
{
    WriteLeb128(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace facility
