#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace facility {

// Little-endian writer matching BinaryReader: what one writes the other reads back.
class BinaryWriter {
public:
    void WriteByte(std::uint8_t value) { bytes.push_back(value); }
    void WriteBytes(std::span<const std::uint8_t> values) { bytes.insert(bytes.end(), values.begin(), values.end()); }
    void WriteInt16(std::int16_t value) { WriteLittleEndian(static_cast<std::uint16_t>(value), 2); }
    void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value, 2); }
    void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value, 4); }
    void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value), 8); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteLeb128(std::uint32_t value);
    void WriteString(std::string_view text);

    [[nodiscard]] const std::vector<std::uint8_t>& data() const { return bytes; }
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes); }

private:
    void WriteLittleEndian(std::uint64_t value, int count)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace facility
