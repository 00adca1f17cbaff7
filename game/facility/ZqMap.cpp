/*
 * Decodes the bytes of a map file into a ZqMap, moving one BinaryReader forward through the data.
 * ReadZqMap checks the size, reads the head of variant 2 and then calls ReadRoom for each record,
 * which takes its two texts from ReadString. A step that fails stores the reason and offset in the
 * map through Stop and returns false, and its callers pass that false straight up. The first error
 * therefore ends the read, while the rooms already added stay in the map.
 */
#include "game/facility/ZqMap.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Text.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {

namespace {

constexpr std::string_view Variant2Extension = ".zqmap2";
// Each header line ends with CR LF, which the line texts do not count.
constexpr std::size_t HeaderLineEnds = 4;

// ISO 8859-1 codes equal the first 256 Unicode code points, so a byte from 0x80 up becomes a
// two-byte UTF-8 sequence: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Twice the input is the worst case, reached when no byte is below 0x80.
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
            continue;
        }
        text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    return text;
}

// The result is always false, so a reading step can record its error and fail in one return
// statement.
bool Stop(ZqMap& map, std::string reason, std::size_t offset)
{
    map.error = ZqMapError{std::move(reason), offset};
    return false;
}

bool EndOfFile(ZqMap& map, const BinaryReader& reader, std::string_view what)
{
    return Stop(map, "the file ends inside " + std::string(what), reader.position());
}

// A short string: an int32 length, then that many single-byte characters; a length of 0 or less is the empty
// text with no bytes.
bool ReadString(BinaryReader& reader, std::string& out, ZqMap& map)
{
    const std::size_t start = reader.position();
    std::int32_t length = 0;
    if (!reader.ReadInt32(length)) {
        return EndOfFile(map, reader, "a room record");
    }
    out.clear();
    if (length <= 0) {
        return true;
    }
    // Tested before the bytes are read, with the error placed at the length field. The limit holds
    // for both texts of a record, the name and the ignored one; 24 bytes still pass.
    if (length > MaxZqMapNameBytes) {
        return Stop(
            map, "a string of " + std::to_string(length) + " bytes is longer than " + std::to_string(MaxZqMapNameBytes),
            start);
    }
    std::span<const std::uint8_t> bytes;
    if (!reader.ReadBytes(static_cast<std::size_t>(length), bytes)) {
        return EndOfFile(map, reader, "a room record");
    }
    out = Latin1ToUtf8(bytes);
    return true;
}

bool ReadRoom(BinaryReader& reader, ZqMap& map)
{
    ZqMapRoom room;
    const std::size_t start = reader.position();
    if (!reader.ReadByte(room.x)) {
        return EndOfFile(map, reader, "a room record");
    }
    // Without this check a code of 19 would give column -1 in the subtraction below.
    if (room.x > MaxZqMapColumnCode) {
        return Stop(map, "column code " + std::to_string(room.x) + " is above " + std::to_string(MaxZqMapColumnCode),
                    start);
    }
    // Undoes the mirroring: code 0 is column 18 and code 18 is column 0.
    room.column = MaxZqMapColumnCode - room.x;
    if (!reader.ReadByte(room.row)) {
        return EndOfFile(map, reader, "a room record");
    }
    if (!ReadString(reader, room.name, map)) {
        return false;
    }
    if (!reader.ReadByte(room.turnCode)) {
        return EndOfFile(map, reader, "a room record");
    }
    room.turn = ZqMapTurn(room.turnCode);
    // The ignored text and float must still be read, since a record has no length of its own and
    // the next one starts right after them.
    if (!ReadString(reader, room.ignoredText, map)) {
        return false;
    }
    if (!reader.ReadFloat(room.ignoredFloat)) {
        return EndOfFile(map, reader, "a room record");
    }
    room.position = Vector3(static_cast<float>(room.column) * CellSize, 0.0F, static_cast<float>(room.row) * CellSize);
    // Added only once all its fields were read, so the list never holds half a record.
    map.rooms.push_back(std::move(room));
    return true;
}

// A header line as text: the bytes themselves when they are UTF-8, else each byte as one ISO 8859-1 character.
std::string HeaderText(std::span<const std::uint8_t> line)
{
    const std::string_view raw(reinterpret_cast<const char*>(line.data()), line.size());
    return IsValidUtf8(raw) ? std::string(raw) : Latin1ToUtf8(line);
}

std::span<const std::uint8_t> WithoutCarriageReturn(std::span<const std::uint8_t> line)
{
    return !line.empty() && line.back() == '\r' ? line.first(line.size() - 1) : line;
}

// The binary part begins after the two header lines, counted in characters of the text read as UTF-8 plus two
// CR LF pairs; for single-byte text that is exactly where the second line ended.
bool SkipHeader(std::span<const std::uint8_t> bytes, BinaryReader& reader, ZqMap& map)
{
    const auto firstEnd = std::find(bytes.begin(), bytes.end(), std::uint8_t{'\n'});
    // The second test refuses a file that ends right after the first line feed; the second line
    // needs at least one byte, though it may lack a line feed of its own.
    if (firstEnd == bytes.end() || firstEnd + 1 == bytes.end()) {
        return Stop(map, "the file has fewer than two header lines", 0);
    }
    const auto secondEnd = std::find(firstEnd + 1, bytes.end(), std::uint8_t{'\n'});
    const std::size_t firstLength = static_cast<std::size_t>(firstEnd - bytes.begin());
    const std::size_t secondLength = static_cast<std::size_t>(secondEnd - firstEnd - 1);
    std::size_t characters = HeaderLineEnds;
    // Neither span contains its line feed, and a trailing carriage return is dropped before
    // counting because HeaderLineEnds already includes both. For "ab" and "c", each ended by CR
    // LF, the sum is 4 + 2 + 1 = 7, the offset of the first byte after the header.
    for (const auto line : {bytes.subspan(0, firstLength), bytes.subspan(firstLength + 1, secondLength)}) {
        const auto text = WithoutCarriageReturn(line);
        characters += Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())).size();
        map.headerLines.push_back(HeaderText(text));
    }
    if (!reader.Skip(characters)) {
        return Stop(map, "the header lines run past the end of the file", 0);
    }
    return true;
}

bool ReadVariant2Head(std::span<const std::uint8_t> bytes, BinaryReader& reader, ZqMap& map)
{
    if (!SkipHeader(bytes, reader, map)) {
        return false;
    }
    // The count sits between 2 skipped bytes and 8 skipped bytes, so the first record starts 14
    // bytes after the header lines.
    if (!reader.Skip(2)) {
        return EndOfFile(map, reader, "the room count");
    }
    const std::size_t countAt = reader.position();
    if (!reader.ReadInt32(map.count)) {
        return EndOfFile(map, reader, "the room count");
    }
    if (!reader.Skip(8)) {
        return EndOfFile(map, reader, "the room count");
    }
    // Keeps a damaged count from making ReadZqMap reserve a huge list. With 150 bytes left, 10
    // rooms of the smallest size fit, so a count of 11 is refused. Testing for a positive count
    // first matters because a negative one would turn into an enormous number in the cast.
    if (map.count > 0 && static_cast<std::size_t>(map.count) > reader.remaining() / SmallestZqMapRecordBytes) {
        return Stop(map, "a room count of " + std::to_string(map.count) + " is more than the file can hold", countAt);
    }
    return true;
}

} // namespace

ZqMapVariant ZqMapVariantOf(std::string_view fileName)
{
    // The comparison is case-sensitive, so a name ending in ".ZQMAP2" counts as plain.
    return fileName.ends_with(Variant2Extension) ? ZqMapVariant::Two : ZqMapVariant::Plain;
}

int ZqMapTurn(std::uint8_t turnCode)
{
    constexpr std::uint8_t quarterTurnCodes = 4;
    // Codes 0, 1, 2 and 3 give 180, 270, 360 and 450 degrees; the result is not reduced below 360.
    // Code 4 already means 4 degrees.
    return turnCode < quarterTurnCodes ? turnCode * 90 + 180 : turnCode;
}

ZqMap ReadZqMap(std::span<const std::uint8_t> bytes, ZqMapVariant variant)
{
    ZqMap map;
    map.variant = variant;
    if (bytes.size() > MaxZqMapBytes) {
        Stop(map, "the file is larger than " + std::to_string(MaxZqMapBytes) + " bytes", 0);
        return map;
    }
    BinaryReader reader(bytes);
    if (variant == ZqMapVariant::Two) {
        if (!ReadVariant2Head(bytes, reader, map)) {
            return map;
        }
        // A negative count reads no records.
        map.rooms.reserve(static_cast<std::size_t>(std::max(map.count, 0)));
        // The count alone ends this loop: bytes after the last counted record are left unread and
        // are no error.
        for (std::int32_t i = 0; i < map.count; ++i) {
            if (!ReadRoom(reader, map)) {
                return map;
            }
        }
        return map;
    }
    // Without a count the data must divide into whole records, so leftover bytes end in an error.
    // Empty input gives no rooms and no error.
    while (reader.remaining() > 0) {
        if (!ReadRoom(reader, map)) {
            return map;
        }
    }
    return map;
}

} // namespace facility
