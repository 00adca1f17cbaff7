#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

// A facility map file: a list of rooms with their grid cells and turns. The ".zqmap2" variant starts with two
// text lines and a room count; every other name is the plain variant, records from the first byte to the end.

enum class ZqMapVariant { Plain, Two };

// Map files are read whole; a larger file is refused before anything is placed.
inline constexpr std::size_t MaxZqMapBytes = 16 * 1024 * 1024;
// The longest room name a record may carry.
inline constexpr std::int32_t MaxZqMapNameBytes = 24;
// Column code, row, two empty strings' lengths, turn code and the float: the least a record can take.
inline constexpr std::size_t SmallestZqMapRecordBytes = 15;
// Columns are stored mirrored, 18 minus the column.
inline constexpr int MaxZqMapColumnCode = 18;

struct ZqMapRoom {
    std::uint8_t x = 0; // the column code as stored
    int column = 0;
    std::uint8_t row = 0;
    std::string name; // UTF-8, each stored byte one ISO 8859-1 character
    std::uint8_t turnCode = 0;
    int turn = 0; // degrees about the vertical axis
    std::string ignoredText;
    float ignoredFloat = 0.0F;
    Vector3 position{0.0F, 0.0F, 0.0F};
};

struct ZqMapError {
    std::string reason;
    std::size_t offset = 0; // where the read that failed began
};

// What a map file holds as far as it could be read: the records before an error are kept.
struct ZqMap {
    ZqMapVariant variant = ZqMapVariant::Plain;
    std::vector<std::string> headerLines; // variant 2 only
    std::int32_t count = 0;               // variant 2 only
    std::vector<ZqMapRoom> rooms;
    std::optional<ZqMapError> error;
};

ZqMapVariant ZqMapVariantOf(std::string_view fileName);
// Turn codes 0 to 3 are quarter turns starting from half a turn; any larger code is the turn in degrees.
int ZqMapTurn(std::uint8_t turnCode);
ZqMap ReadZqMap(std::span<const std::uint8_t> bytes, ZqMapVariant variant);

} // namespace facility
