/*
 * Sends lists of byte blocks through the spawn state encoder and decoder and expects them back
 * unchanged, empty blocks included; damaged bytes must be refused.
 */
#include "engine/services/net/SpawnState.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Net_SpawnState, BlocksComeBackAsTheyWentIn)
{
    const std::vector<Bytes> blocks{{1}, {}, {7, 8, 9}};
    const auto decoded = DecodeSpawnState(EncodeSpawnState(blocks));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(*decoded, blocks);
    EXPECT_TRUE(DecodeSpawnState({})->empty()) << "an object spawned with no state";
}

TEST(Net_SpawnState, MalformedStateIsRefused)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The first byte is the block count and each block starts with its length: {1, 5, 1, 2}
    // announces five bytes with two left.
    const Case cases[] = {
        {"more blocks than bytes", {200, 1}},
        {"a block longer than what is left", {1, 5, 1, 2}},
        {"a length cut short", {1, 0x80}},
        {"bytes after the last block", {1, 1, 9, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeSpawnState(c.bytes)) << c.name;
    }
}

} // namespace
} // namespace facility
