/*
 * Appends map-file bytes to one growing buffer, in call order and without checking that the
 * header's count matches the rooms.
 */
#include "tests/support/ZqMapWriter.hpp"

#include <algorithm>
#include <span>

namespace facility::test {

ZqMapWriter& ZqMapWriter::Header(std::string_view firstLine, std::string_view secondLine, std::int32_t count)
{
    for (const std::string_view line : {firstLine, secondLine}) {
        out.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        out.WriteByte('\r');
        out.WriteByte('\n');
    }
    out.WriteByte(0);
    out.WriteByte(0);
    out.WriteInt32(count);
    out.WriteInt32(0);
    out.WriteInt32(0);
    return *this;
}

ZqMapWriter& ZqMapWriter::Room(const ZqMapRecordBytes& record)
{
    out.WriteByte(record.x);
    out.WriteByte(record.row);
    ShortString(record.name, record.nameLength);
    out.WriteByte(record.turnCode);
    ShortString(record.ignoredText, std::nullopt);
    out.WriteFloat(record.ignoredFloat);
    return *this;
}

std::vector<std::uint8_t> ZqMapWriter::Truncated(std::size_t cut) const
{
    const auto& all = out.data();
    // A cut longer than the data gives an empty result.
    return {all.begin(), all.end() - static_cast<std::ptrdiff_t>(std::min(cut, all.size()))};
}

// A given length replaces only the number; the text is still written whole. "abc" with length 10
// writes 10 and then three bytes, so a reader runs past the name.
void ZqMapWriter::ShortString(std::string_view text, std::optional<std::int32_t> length)
{
    out.WriteInt32(length.value_or(static_cast<std::int32_t>(text.size())));
    out.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace facility::test
