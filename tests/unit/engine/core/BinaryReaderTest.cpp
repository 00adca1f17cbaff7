/*
 * Checks that BinaryReader gives back what BinaryWriter wrote, that it reads fixed little-endian
 * bytes, and that it refuses malformed data. The reader moves forward through the bytes, so reads
 * must come in the order of the writes. A failed read returns false, sets an error text and makes
 * later reads fail too. The UTF-8 check is also tried by itself.
 */
#include "engine/core/BinaryReader.hpp"

#include <gtest/gtest.h>

#include "engine/core/BinaryWriter.hpp"

namespace facility {
namespace {

TEST(Core_Binary, RoundTripsEveryKind)
{
    BinaryWriter writer;
    writer.WriteByte(0xAB);
    writer.WriteInt32(-123456);
    writer.WriteFloat(3.25F);
    writer.WriteString("Türen");
    // At 300 bytes the length no longer fits the 7 bits that one LEB128 byte carries, so this
    // covers a prefix of two bytes.
    writer.WriteString(std::string(300, 'x'));

    BinaryReader reader(writer.data());
    std::uint8_t byte = 0;
    std::int32_t number = 0;
    float real = 0;
    std::string text;
    std::string longText;
    ASSERT_TRUE(reader.ReadByte(byte));
    ASSERT_TRUE(reader.ReadInt32(number));
    ASSERT_TRUE(reader.ReadFloat(real));
    ASSERT_TRUE(reader.ReadString(text));
    ASSERT_TRUE(reader.ReadString(longText));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(real, 3.25F);
    EXPECT_EQ(text, "Türen");
    EXPECT_EQ(longText.size(), 300U);
    EXPECT_EQ(reader.remaining(), 0U);
}

TEST(Core_Binary, LittleEndianOnTheWire)
{
    // The last two bytes are the LEB128 length, low 7 bits first: 0xAC gives 44 and says more
    // follows, 0x02 gives 2 * 128, together 300.
    const std::uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0xAC, 0x02};
    BinaryReader reader(bytes);
    std::uint32_t value = 0;
    std::uint32_t length = 0;
    ASSERT_TRUE(reader.ReadUInt32(value));
    ASSERT_TRUE(reader.ReadLeb128(length));
    EXPECT_EQ(value, 0x12345678U);
    EXPECT_EQ(length, 300U);
}

TEST(Core_Binary, RejectsMalformedInput)
{
    struct Case {
        const char* name;
        bool readsInt;
        std::vector<std::uint8_t> bytes;
    };
    // In the prefix above 32 bits, four bytes supply 28 bits and 0x1F adds five more, making 33.
    // The overlong row spells "/" in two bytes where one is enough, which UTF-8 forbids.
    const Case cases[] = {
        {"int past the end", true, {0x01, 0x02, 0x03}},
        {"string longer than the data", false, {0x05, 'a', 'b'}},
        {"length prefix of six bytes", false, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"length prefix above 32 bits", false, {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"invalid UTF-8", false, {0x02, 0xC3, 0x28}},
        {"overlong UTF-8", false, {0x02, 0xC0, 0xAF}},
    };
    for (const auto& c : cases) {
        BinaryReader reader(c.bytes);
        std::string text;
        std::int32_t number = 0;
        const bool read = c.readsInt ? reader.ReadInt32(number) : reader.ReadString(text);
        EXPECT_FALSE(read) << c.name;
        EXPECT_FALSE(reader.ok()) << c.name;
        EXPECT_FALSE(reader.error().empty()) << c.name;
        std::uint8_t byte = 0;
        EXPECT_FALSE(reader.ReadByte(byte)) << c.name << ": stays failed";
    }
}

// Texts are checked a word at a time where they are plain ASCII; a fault or a letter at any place, in a short text
// or in a long one's last word, must still be seen.
TEST(Core_Binary, ChecksUtf8AtEveryPlaceOfATextOfAnyLength)
{
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string ascii(length, 'a');
        EXPECT_TRUE(IsValidUtf8(ascii)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string broken = ascii;
            broken[at] = '\xC3'; // a lead byte without its continuation byte
            EXPECT_FALSE(IsValidUtf8(broken)) << "a fault at " << at << " of " << length;
            // The two-byte letter needs a place after it, so it cannot start at the last byte.
            if (at + 1 < length) {
                std::string accented = ascii;
                accented[at] = '\xC3';
                accented[at + 1] = '\xA9';
                EXPECT_TRUE(IsValidUtf8(accented)) << "a letter at " << at << " of " << length;
            }
        }
    }
}

} // namespace
} // namespace facility
