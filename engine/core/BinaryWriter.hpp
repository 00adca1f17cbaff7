#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace facility {

// Little-endian writer matching BinaryReader: what one writes the other reads back.
class BinaryWriter {
public:
    void WriteByte(std::uint8_t value) { *Room(1) = value; }
    void WriteBytes(std::span<const std::uint8_t> values)
    {
        if (!values.empty()) {
            std::memcpy(Room(values.size()), values.data(), values.size());
        }
    }
    void WriteInt16(std::int16_t value) { WriteLittleEndian<2>(static_cast<std::uint16_t>(value)); }
    void WriteUInt16(std::uint16_t value) { WriteLittleEndian<2>(value); }
    void WriteInt32(std::int32_t value) { WriteLittleEndian<4>(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian<4>(value); }
    void WriteInt64(std::int64_t value) { WriteLittleEndian<8>(static_cast<std::uint64_t>(value)); }
    void WriteFloat(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }
    void WriteDouble(double value);
    void WriteLeb128(std::uint32_t value);
    void WriteString(std::string_view text);

    // Room for this many bytes more, so that a writer that knows roughly what it will write grows once.
    void Reserve(std::size_t count) { bytes.reserve(length + count); }

    // Room for at most `count` bytes, written straight through the pointer with no check per byte; `Commit` then
    // says where the writing stopped.
    [[nodiscard]] std::uint8_t* Open(std::size_t count)
    {
        std::uint8_t* at = Room(count);
        length -= count;
        return at;
    }
    void Commit(const std::uint8_t* end) { length = static_cast<std::size_t>(end - bytes.data()); }

    [[nodiscard]] const std::vector<std::uint8_t>& data() const
    {
        bytes.resize(length);
        return bytes;
    }
    [[nodiscard]] std::vector<std::uint8_t> Take()
    {
        bytes.resize(length);
        length = 0;
        return std::move(bytes);
    }

private:
    // Where the next `count` bytes go. The buffer runs ahead of what is written, so that a small write is a
    // check and a store; `data()` and `Take()` cut it back to the bytes written.
    std::uint8_t* Room(std::size_t count)
    {
        if (bytes.size() - length < count) [[unlikely]] {
            Grow(count);
        }
        std::uint8_t* at = bytes.data() + length;
        length += count;
        return at;
    }
    // Makes room for `count` bytes more: all that is reserved at once, else twice what is written.
    void Grow(std::size_t count);

    template <int Count>
    void WriteLittleEndian(std::uint64_t value)
    {
        std::uint8_t little[Count];
        for (int i = 0; i < Count; ++i) {
            little[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        std::memcpy(Room(Count), little, Count);
    }

    mutable std::vector<std::uint8_t> bytes; // the written bytes, then spare room
    std::size_t length = 0;
};

} // namespace facility
