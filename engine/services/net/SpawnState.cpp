/*
 * Packs the blocks of a spawn state into one byte string and unpacks them again, with the count
 * and the lengths as LEB128 numbers. Decoding returns either the complete list or an error, not a
 * partial list.
 */
#include "engine/services/net/SpawnState.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"

namespace facility {

std::vector<std::uint8_t> EncodeSpawnState(const std::vector<std::vector<std::uint8_t>>& blocks)
{
    BinaryWriter writer;
    // The blocks {AA BB} and {} become 02 02 AA BB 00; an empty block still takes a length byte,
    // so later blocks keep their places.
    writer.WriteLeb128(static_cast<std::uint32_t>(blocks.size()));
    for (const std::vector<std::uint8_t>& block : blocks) {
        writer.WriteLeb128(static_cast<std::uint32_t>(block.size()));
        writer.WriteBytes(block);
    }
    return writer.Take();
}

Result<std::vector<std::vector<std::uint8_t>>> DecodeSpawnState(std::span<const std::uint8_t> bytes)
{
    using Blocks = std::vector<std::vector<std::uint8_t>>;
    // Without this case an empty input would fail at the count, since even an empty list encodes
    // to one byte.
    if (bytes.empty()) {
        return Blocks{};
    }
    BinaryReader reader(bytes);
    std::uint32_t count = 0;
    // Every block takes at least its length byte, so a count above the bytes left is a lie.
    if (!reader.ReadLeb128(count) || count > reader.remaining()) {
        return Result<Blocks>::Error("spawn state: bad block count");
    }
    Blocks blocks;
    // The check above bounds this allocation by the size of the input.
    blocks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        std::span<const std::uint8_t> block;
        if (!reader.ReadLeb128(length) || !reader.ReadBytes(length, block)) {
            return Result<Blocks>::Error("spawn state: block " + std::to_string(i) + " is cut short");
        }
        blocks.emplace_back(block.begin(), block.end());
    }
    if (reader.remaining() != 0) {
        return Result<Blocks>::Error("spawn state: bytes after the last block");
    }
    return blocks;
}

} // namespace facility
