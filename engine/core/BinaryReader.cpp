/*
 * Decodes numbers, length prefixes and strings from a bounded byte span, and checks that text is
 * well-formed UTF-8. The reads go through Take, which tests the count against the bytes left
 * before moving the offset, so a failed Take consumes nothing. Fail records the first reason and
 * returns false, which lets a method report an error and return in one statement. Outputs are
 * assigned only after a read has fully succeeded.
 */
#include "engine/core/BinaryReader.hpp"

#include <bit>
#include <cstring>

namespace facility {

namespace {

// Built by shifts, so the result does not depend on the machine's byte order or the data's
// alignment: bytes 34 12 give 0x1234. The work is done unsigned and converted to a signed type at
// the end.
template <typename T>
T LoadLittleEndian(const std::uint8_t* bytes)
{
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value = static_cast<Unsigned>(value | (static_cast<Unsigned>(bytes[i]) << (8 * i)));
    }
    return static_cast<T>(value);
}

} // namespace

bool BinaryReader::TakeFailed(std::size_t count)
{
    // Reads after a failure end up here too; they must not replace the message that explains the
    // first one.
    if (failed) {
        return false;
    }
    return Fail("unexpected end of data at byte " + std::to_string(offset) + " (needed " + std::to_string(count) +
                ", " + std::to_string(data.size() - offset) + " left)");
}

bool BinaryReader::Fail(std::string message)
{
    if (!failed) {
        failed = true;
        reason = std::move(message);
    }
    return false;
}

bool BinaryReader::Skip(std::size_t count)
{
    const std::uint8_t* bytes = nullptr;
    return Take(count, bytes);
}

bool BinaryReader::ReadInt16(std::int16_t& out)
{
    const std::uint8_t* bytes = nullptr;
    if (!Take(2, bytes)) {
        return false;
    }
    out = LoadLittleEndian<std::int16_t>(bytes);
    return true;
}

bool BinaryReader::ReadUInt16(std::uint16_t& out)
{
    const std::uint8_t* bytes = nullptr;
    if (!Take(2, bytes)) {
        return false;
    }
    out = LoadLittleEndian<std::uint16_t>(bytes);
    return true;
}

bool BinaryReader::ReadInt64(std::int64_t& out)
{
    const std::uint8_t* bytes = nullptr;
    if (!Take(8, bytes)) {
        return false;
    }
    out = LoadLittleEndian<std::int64_t>(bytes);
    return true;
}

bool BinaryReader::ReadFloat(float& out)
{
    std::uint32_t bits = 0;
    if (!ReadUInt32(bits)) {
        return false;
    }
    out = std::bit_cast<float>(bits);
    return true;
}

bool BinaryReader::ReadDouble(double& out)
{
    std::int64_t bits = 0;
    if (!ReadInt64(bits)) {
        return false;
    }
    out = std::bit_cast<double>(bits);
    return true;
}

bool BinaryReader::ReadLeb128(std::uint32_t& out)
{
    std::uint32_t value = 0;
    for (int group = 0; group < 5; ++group) {
        std::uint8_t byte = 0;
        if (!ReadByte(byte)) {
            return false;
        }
        // Four groups fill 28 bits, so the fifth may add only 4. The mask also covers the
        // continuation bit, so a fifth byte cannot ask for a sixth.
        if (group == 4 && (byte & 0xF0U) != 0) {
            return Fail("length prefix too large at byte " + std::to_string(offset - 1));
        }
        // Bytes AC 02 give 0x2C from the first group and 2 << 7 from the second: 44 + 256 = 300.
        value |= static_cast<std::uint32_t>(byte & 0x7FU) << (7 * group);
        if ((byte & 0x80U) == 0) {
            out = value;
            return true;
        }
    }
    return Fail("length prefix longer than five bytes at byte " + std::to_string(offset));
}

bool BinaryReader::ReadString(std::string& out)
{
    std::uint32_t length = 0;
    if (!ReadLeb128(length)) {
        return false;
    }
    const std::uint8_t* bytes = nullptr;
    // The length is checked against the bytes left before the string is built, so a false prefix
    // cannot cause a huge allocation.
    if (!Take(length, bytes)) {
        return false;
    }
    std::string text(reinterpret_cast<const char*>(bytes), length);
    if (!IsValidUtf8(text)) {
        // Take has already moved past the text, so the length is subtracted to name its first
        // byte.
        return Fail("string is not valid UTF-8 at byte " + std::to_string(offset - length));
    }
    out = std::move(text);
    return true;
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    // Most text is ASCII: eight bytes at a time while none has its high bit set.
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    while (i + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & highBits) != 0) {
            break;
        }
        i += 8;
    }
    // The last bytes of a text of eight or more, as one word that overlaps the ones already checked.
    if (i + 8 > text.size() && i < text.size() && text.size() >= 8) {
        std::uint64_t word = 0;
        // For 13 bytes the loop above stops at 8, and this word covers bytes 5 to 12.
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        if ((word & highBits) == 0) {
            return true;
        }
    }
    // Starts at the first block that was not all ASCII, or at the tail, and decodes one character
    // at a time.
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0U) == 0xC0) {
            extra = 1;
            code = lead & 0x1FU;
        } else if ((lead & 0xF0U) == 0xE0) {
            extra = 2;
            code = lead & 0x0FU;
        } else if ((lead & 0xF8U) == 0xF0) {
            extra = 3;
            code = lead & 0x07U;
        } else {
            return false;
        }
        // The subtraction cannot wrap, since i is below the size here. A character cut off by the
        // end of the text is refused before its missing bytes are read.
        if (extra > text.size() - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0U) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3FU);
        }
        // Indexed by the number of continuation bytes, this is the smallest code that needs that
        // many. C0 80 decodes to 0, below 0x80, and is refused as overlong; ED A0 80 gives the
        // surrogate 0xD800.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

} // namespace facility
