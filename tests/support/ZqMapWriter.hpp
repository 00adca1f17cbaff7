#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BinaryWriter.hpp"

namespace facility::test {

// One room record as a map file stores it. The name's bytes are written as given; a length other than the
// name's own makes a broken record.
struct ZqMapRecordBytes {
    std::uint8_t x = 9;
    std::uint8_t row = 9;
    std::string name{};
    std::uint8_t turnCode = 2;
    std::string ignoredText{};
    float ignoredFloat = 0.0F;
    std::optional<std::int32_t> nameLength{};
};

// Writes facility map files for tests: Header() first for a ".zqmap2" file, then the records.
class ZqMapWriter {
public:
    // Two header lines ended by CR LF, the two ignored bytes, the room count and the two ignored integers.
    ZqMapWriter& Header(std::string_view firstLine, std::string_view secondLine, std::int32_t count);
    ZqMapWriter& Room(const ZqMapRecordBytes& record);

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return out.data(); }
    // The bytes written so far, the last `cut` of them dropped.
    [[nodiscard]] std::vector<std::uint8_t> Truncated(std::size_t cut) const;

private:
    void ShortString(std::string_view text, std::optional<std::int32_t> length);

    BinaryWriter out;
};

} // namespace facility::test
