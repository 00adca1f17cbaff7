/*
 * Checks the reader of room maps in both of its variants: plain, a bare run of room records, and
 * two, which puts two text lines and a record count ahead of them. Most tests compose a file in
 * memory with a writer, read it and compare the rooms; the last two read fixture files from disk.
 * A failed read does not throw but returns a map whose error holds a reason and an offset. Each
 * test therefore looks at the error before the rooms, and some check which rooms survive the
 * failure.
 */
#include "game/facility/ZqMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SaveGameLines.hpp"
#include "tests/support/ZqMapWriter.hpp"

namespace facility {
namespace {

using test::ZqMapRecordBytes;
using test::ZqMapWriter;

// For files made of records alone; a writer that has emitted a header needs the other variant.
ZqMap ReadPlain(const ZqMapWriter& writer) { return ReadZqMap(writer.bytes(), ZqMapVariant::Plain); }

TEST(ZqMap_Reader, TheVariantFollowsTheFileName)
{
    EXPECT_EQ(ZqMapVariantOf("fixture.zqmap2"), ZqMapVariant::Two);
    EXPECT_EQ(ZqMapVariantOf("fixture.zqmap"), ZqMapVariant::Plain);
    // A name without an extension falls back to the plain variant.
    EXPECT_EQ(ZqMapVariantOf("fixture"), ZqMapVariant::Plain);
}

TEST(ZqMap_Reader, NameLengths)
{
    struct Case {
        const char* label;
        std::string name;
        // Set only for the rows that need a length of 0 or -1; the others leave it to the writer.
        std::optional<std::int32_t> length;
        bool loads;
        std::string readName;
    };
    const std::string longest(24, 'n');
    // In the last row the four bytes of the name become five, since the single byte E9 turns into
    // the UTF-8 pair C3 A9. The limit of 24 counts the bytes in the file.
    const Case cases[] = {
        {"24 characters load", longest, std::nullopt, true, longest},
        {"25 characters fail", longest + "n", std::nullopt, false, ""},
        {"a length of 0 reads no bytes", "", 0, true, ""},
        {"a negative length reads no bytes", "", -1, true, ""},
        {"each byte is one ISO 8859-1 character", "caf\xE9", std::nullopt, true, "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        ZqMapWriter writer;
        writer.Room({.x = 18, .row = 3, .name = c.name, .nameLength = c.length});
        writer.Room({.x = 17, .row = 4, .name = "start"});
        const ZqMap map = ReadPlain(writer);
        if (!c.loads) {
            ASSERT_TRUE(map.error.has_value()) << c.label;
            // The reason has to name the offending length, which is 25 in the only failing row.
            EXPECT_NE(map.error->reason.find("25"), std::string::npos) << c.label << ": " << map.error->reason;
            EXPECT_EQ(map.error->offset, 2U) << c.label;
            // The valid second record is not reached: reading stops at the first bad one.
            EXPECT_TRUE(map.rooms.empty()) << c.label;
            continue;
        }
        // The streamed message is evaluated only when the assertion fails, and then the error is
        // present, so reading its reason here is valid.
        ASSERT_FALSE(map.error.has_value()) << c.label << ": " << map.error->reason;
        ASSERT_EQ(map.rooms.size(), 2U) << c.label;
        EXPECT_EQ(map.rooms[0].name, c.readName) << c.label;
        // The second record is read from where the first one really ended.
        EXPECT_EQ(map.rooms[1].name, "start") << c.label;
        EXPECT_EQ(map.rooms[1].row, 4) << c.label;
    }
}

TEST(ZqMap_Reader, ColumnsAreMirrored)
{
    struct Case {
        std::uint8_t x;
        bool loads;
        int column;
        float worldX;
    };
    // The column is 18 minus the stored code, and each column is 20.5 wide: code 0 gives column 18
    // and 18 * 20.5 = 369. Code 19 would give column -1 and is an error.
    const Case cases[] = {{18, true, 0, 0.0F}, {0, true, 18, 369.0F}, {19, false, 0, 0.0F}};
    for (const Case& c : cases) {
        ZqMapWriter writer;
        writer.Room({.x = 9, .row = 1, .name = "start"});
        // The size before the second record is written is the offset at which that record starts,
        // where the error is expected.
        const std::size_t secondRecord = writer.bytes().size();
        writer.Room({.x = c.x, .row = 2, .name = "checkpoint1"});
        const ZqMap map = ReadPlain(writer);
        const std::string label = "X = " + std::to_string(c.x);
        if (!c.loads) {
            ASSERT_TRUE(map.error.has_value()) << label;
            EXPECT_EQ(map.error->offset, secondRecord) << label;
            EXPECT_EQ(map.rooms.size(), 1U) << label;
            continue;
        }
        ASSERT_FALSE(map.error.has_value()) << label;
        ASSERT_EQ(map.rooms.size(), 2U) << label;
        EXPECT_EQ(map.rooms[1].column, c.column) << label;
        EXPECT_FLOAT_EQ(map.rooms[1].position.x, c.worldX) << label;
        // Rows are not mirrored: row 2 lies at 2 * 20.5 = 41.
        EXPECT_FLOAT_EQ(map.rooms[1].position.z, 2 * 20.5F) << label;
    }
}

TEST(ZqMap_Reader, TurnCodes)
{
    struct Case {
        std::uint8_t code;
        int turn;
    };
    // Codes 0 to 3 become 180 + 90 * code and are not wrapped at 360, so 3 gives 450. The larger
    // codes tried, 4 and 90, come through unchanged.
    const Case cases[] = {{0, 180}, {1, 270}, {2, 360}, {3, 450}, {4, 4}, {90, 90}};
    for (const Case& c : cases) {
        ZqMapWriter writer;
        writer.Room({.name = "start", .turnCode = c.code});
        const ZqMap map = ReadPlain(writer);
        ASSERT_EQ(map.rooms.size(), 1U) << "code " << int(c.code);
        EXPECT_EQ(map.rooms[0].turn, c.turn) << "code " << int(c.code);
    }
}

TEST(ZqMap_Reader, ATruncatedPlainFileKeepsTheCompleteRecordsBeforeIt)
{
    ZqMapWriter writer;
    // The ignored fields get values of their own, so that the checks below show they were read
    // from the right place and not left at a default.
    writer.Room({.x = 9, .row = 1, .name = "start", .ignoredText = "kept", .ignoredFloat = 2.5F});
    const std::size_t firstRecord = writer.bytes().size();
    writer.Room({.x = 9, .row = 2, .name = "room2"});
    // The cut is the number of bytes taken off the end. Each one leaves the second record
    // incomplete and the first untouched.
    for (const std::size_t cut : {1U, 4U, 9U}) {
        const ZqMap map = ReadZqMap(writer.Truncated(cut), ZqMapVariant::Plain);
        ASSERT_TRUE(map.error.has_value()) << "cut " << cut;
        // The error lies in the second record, never before its start.
        EXPECT_GE(map.error->offset, firstRecord) << "cut " << cut;
        ASSERT_EQ(map.rooms.size(), 1U) << "cut " << cut;
        EXPECT_EQ(map.rooms[0].ignoredText, "kept");
        EXPECT_FLOAT_EQ(map.rooms[0].ignoredFloat, 2.5F);
    }
}

TEST(ZqMap_Reader, Variant2ReadsCountRecordsAfterItsHeaderLines)
{
    ZqMapWriter writer;
    writer.Header("Facility map", "made by hand", 2);
    writer.Room({.x = 9, .row = 1, .name = "start"});
    writer.Room({.x = 9, .row = 2, .name = "room2"});
    // A complete record beyond the count of 2; the count ends the reading, not the end of the
    // bytes.
    writer.Room({.x = 9, .row = 3, .name = "after the count"});
    const ZqMap map = ReadZqMap(writer.bytes(), ZqMapVariant::Two);
    ASSERT_FALSE(map.error.has_value()) << map.error->reason;
    EXPECT_EQ(map.headerLines, (std::vector<std::string>{"Facility map", "made by hand"}));
    EXPECT_EQ(map.count, 2);
    ASSERT_EQ(map.rooms.size(), 2U);
    EXPECT_EQ(map.rooms[1].name, "room2");
}

TEST(ZqMap_Reader, BrokenVariant2Heads)
{
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    // Builds a sound head followed by exactly one record, whatever the count claims.
    const auto header = [](std::int32_t count) {
        ZqMapWriter writer;
        writer.Header("a", "b", count);
        writer.Room({.name = "start"});
        return writer.bytes();
    };
    const std::string oneLine = "only one line\r\n";
    // The largest 32-bit count is here because multiplying it by a record size overflows 32 bits;
    // it must be refused just like a count that is one too many.
    const Case cases[] = {
        {"one header line", {oneLine.begin(), oneLine.end()}, "fewer than two header lines"},
        {"no bytes", {}, "fewer than two header lines"},
        {"a count past the bytes left", header(2), "more than the file can hold"},
        {"a count far past the bytes left", header(0x7FFFFFFF), "more than the file can hold"},
    };
    for (const Case& c : cases) {
        const ZqMap map = ReadZqMap(c.bytes, ZqMapVariant::Two);
        ASSERT_TRUE(map.error.has_value()) << c.label;
        EXPECT_NE(map.error->reason.find(c.reason), std::string::npos) << c.label << ": " << map.error->reason;
        EXPECT_TRUE(map.rooms.empty()) << c.label;
    }
    // A negative count is not an error: it reads as no rooms, even though a record follows.
    EXPECT_TRUE(ReadZqMap(header(-1), ZqMapVariant::Two).rooms.empty());
    EXPECT_FALSE(ReadZqMap(header(-1), ZqMapVariant::Two).error.has_value());
}

TEST(ZqMap_Reader, AFileAboveTheCapIsRefusedWhole)
{
    ZqMapWriter writer;
    writer.Room({.name = "start"});
    std::vector<std::uint8_t> bytes = writer.bytes();
    // Pads a valid file with zeros to one byte over the cap. The record at the front is still
    // good, so an empty room list shows that the size alone decides.
    bytes.resize(MaxZqMapBytes + 1, 0);
    const ZqMap map = ReadZqMap(bytes, ZqMapVariant::Plain);
    ASSERT_TRUE(map.error.has_value());
    EXPECT_TRUE(map.rooms.empty());
}

TEST(ZqMap_Fixtures, TheFixtureMapsReadWhole)
{
    for (const char* name : {"fixture.zqmap2", "fixture.zqmap"}) {
        // The variant comes from the file name, so the two fixtures exercise both paths.
        const ZqMap map = ReadZqMap(test::ReadBytes(test::SourcePath(std::string("tests/fixtures/maps/") + name)),
                                    ZqMapVariantOf(name));
        ASSERT_FALSE(map.error.has_value()) << name << ": " << map.error->reason;
        ASSERT_FALSE(map.rooms.empty()) << name;
        EXPECT_EQ(map.rooms.front().name, "start") << name;
    }
}

TEST(ZqMap_Fixtures, TheBrokenCopiesFailWhereTheyBreak)
{
    struct Case {
        const char* name;
        std::string reason;
    };
    // One file for each kind of failure: a name over the limit, a column out of range, a cut
    // record and an incomplete head. Fragments of the reasons are compared, so the rest of the
    // wording may change.
    const Case cases[] = {
        {"long-name.zqmap", "25 bytes"},
        {"column-19.zqmap", "column code 19"},
        {"broken.zqmap", "ends inside a room record"},
        {"one-header-line.zqmap2", "fewer than two header lines"},
    };
    for (const Case& c : cases) {
        const ZqMap map = ReadZqMap(test::ReadBytes(test::SourcePath(std::string("tests/fixtures/maps/") + c.name)),
                                    ZqMapVariantOf(c.name));
        ASSERT_TRUE(map.error.has_value()) << c.name;
        EXPECT_NE(map.error->reason.find(c.reason), std::string::npos) << c.name << ": " << map.error->reason;
    }
}

} // namespace
} // namespace facility
