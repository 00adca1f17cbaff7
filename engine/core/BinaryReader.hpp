#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// A bounded little-endian reader over bytes that came from outside (map files, room files, saves).
// Every read checks the bytes left; after the first failure the reader stays failed and says why, so a
// caller can read a whole record and check once.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : data(bytes) {}

    bool ReadByte(std::uint8_t& out)
    {
        const std::uint8_t* bytes = nullptr;
        if (!Take(1, bytes)) {
            return false;
        }
        out = bytes[0];
        return true;
    }
    bool ReadBytes(std::size_t count, std::span<const std::uint8_t>& out)
    {
        const std::uint8_t* bytes = nullptr;
        if (!Take(count, bytes)) {
            return false;
        }
        out = std::span<const std::uint8_t>(bytes, count);
        return true;
    }
    bool ReadInt16(std::int16_t& out);
    bool ReadUInt16(std::uint16_t& out);
    bool ReadInt32(std::int32_t& out)
    {
        std::uint32_t value = 0;
        if (!ReadUInt32(value)) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    bool ReadUInt32(std::uint32_t& out)
    {
        const std::uint8_t* bytes = nullptr;
        if (!Take(4, bytes)) {
            return false;
        }
        out = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
              static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool ReadInt64(std::int64_t& out);
    bool ReadFloat(float& out);
    bool ReadDouble(double& out);
    // A length in 7-bit groups, least significant first, at most five bytes (a 32-bit value).
    bool ReadLeb128(std::uint32_t& out);
    // A string prefixed by its LEB128 byte length; the bytes must be valid UTF-8.
    bool ReadString(std::string& out);
    bool Skip(std::size_t count);

    [[nodiscard]] std::size_t position() const { return offset; }
    [[nodiscard]] std::size_t remaining() const { return failed ? 0 : data.size() - offset; }
    [[nodiscard]] bool ok() const { return !failed; }
    [[nodiscard]] const std::string& error() const { return reason; }
    // Marks the reader failed with a caller's reason (a value out of range, say), keeping the first reason.
    bool Fail(std::string message);

private:
    bool Take(std::size_t count, const std::uint8_t*& out)
    {
        if (failed || count > data.size() - offset) {
            return TakeFailed(count);
        }
        out = data.data() + offset;
        offset += count;
        return true;
    }
    bool TakeFailed(std::size_t count);

    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    bool failed = false;
    std::string reason;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace facility
