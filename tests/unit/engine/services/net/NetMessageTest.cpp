/*
 * Checks the wire format of network messages from both sides. Calls and spawns are encoded and
 * decoded again and must come back equal. Malformed input is made either by damaging an encoded
 * message or by writing the fields by hand with BinaryWriter, which allows counts, lengths and
 * types that the tests could not get from well-formed messages. The decoder must answer such bytes
 * with an error.
 */
#include "engine/services/net/NetMessage.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/BinaryWriter.hpp"

namespace facility {
namespace {

TEST(Net_Message, CallRoundTripsEveryArgumentKind)
{
    // One argument of each kind. The unsigned value 1 << 40 does not fit in 32 bits, and the
    // string contains a character that takes more than one byte in UTF-8, so a shortened integer
    // or a wrong string length would show.
    const CallMessage call{7,
                           "ClientRec",
                           NetCallTarget::OneClient,
                           3,
                           {true, std::int32_t{-42}, std::uint64_t{1ULL << 40}, 2.5F, std::string("Türen"),
                            Vector3{1, 2, 3}, Quaternion{0.5F, 0.5F, 0.5F, 0.5F}}};
    Result<NetMessage> decoded = DecodeNetMessage(EncodeNetMessage(call));
    ASSERT_TRUE(decoded) << decoded.error();
    const auto& back = std::get<CallMessage>(*decoded);
    EXPECT_EQ(back.objectId, 7U);
    EXPECT_EQ(back.callName, "ClientRec");
    EXPECT_EQ(back.target, NetCallTarget::OneClient);
    EXPECT_EQ(back.targetClientId, 3U);
    ASSERT_EQ(back.arguments.size(), call.arguments.size());
    EXPECT_EQ(back.arguments, call.arguments);
}

TEST(Net_Message, SpawnRoundTripsPoseAndState)
{
    const SpawnMessage spawn{12, "Room", 1, true, {{4, 5, 6}, {0, 1, 0, 0}}, {9, 8, 7}};
    Result<NetMessage> decoded = DecodeNetMessage(EncodeNetMessage(spawn));
    ASSERT_TRUE(decoded) << decoded.error();
    const auto& back = std::get<SpawnMessage>(*decoded);
    EXPECT_EQ(back.objectId, 12U);
    EXPECT_EQ(back.templateName, "Room");
    EXPECT_EQ(back.ownerClientId, 1U);
    EXPECT_TRUE(back.isPlayerObject);
    EXPECT_EQ(back.pose.position, spawn.pose.position);
    EXPECT_EQ(back.pose.rotation, spawn.pose.rotation);
    EXPECT_EQ(back.spawnState, spawn.spawnState);
}

// Writes a call field by field: kind, object id, name, target, argument count, arguments. The
// count is given separately from the argument bytes, so a test can make the two disagree.
std::vector<std::uint8_t> CallBytes(const std::string& name, std::uint8_t target, std::uint8_t count,
                                    const std::vector<std::uint8_t>& arguments)
{
    BinaryWriter writer;
    writer.WriteByte(6);
    writer.WriteInt64(1);
    writer.WriteString(name);
    writer.WriteByte(target);
    writer.WriteByte(count);
    writer.WriteBytes(arguments);
    return writer.Take();
}

std::vector<std::uint8_t> FloatArgument(float value)
{
    BinaryWriter writer;
    // An argument is its type byte followed by its value.
    writer.WriteByte(static_cast<std::uint8_t>(NetValueType::Float));
    writer.WriteFloat(value);
    return writer.Take();
}

TEST(Net_Message, DecoderRefusesMalformedBytes)
{
    std::vector<std::uint8_t> trailing = EncodeNetMessage(DespawnMessage{1});
    trailing.push_back(0);
    std::vector<std::uint8_t> truncated = EncodeNetMessage(SpawnMessage{1, "Room", 0, false, {}, {1, 2, 3}});
    truncated.pop_back();
    std::vector<std::uint8_t> badFlag = EncodeNetMessage(SpawnMessage{1, "Room", 0, false, {}, {}});
    // The offset skips the kind byte, the 8-byte object id, the name (one length byte and the four
    // letters of "Room") and the 8-byte owner id, which makes 22. The byte there is the
    // player-object flag, for which only 0 and 1 are valid. A change to the spawn layout must be
    // followed here.
    badFlag[1 + 8 + 5 + 8] = 2;
    BinaryWriter hugeState;
    hugeState.WriteByte(4);
    hugeState.WriteInt64(1);
    hugeState.WriteString("Room");
    hugeState.WriteInt64(0);
    hugeState.WriteByte(0);
    // Seven floats make up a pose: three for the position and four for the rotation.
    for (int i = 0; i < 7; ++i) {
        hugeState.WriteFloat(0);
    }
    // Only the length is written, one more than allowed, and no state bytes follow it.
    hugeState.WriteLeb128(kMaxNetSpawnStateBytes + 1);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"unknown kind", {0x7F}},
        {"bytes after the message", trailing},
        {"truncated spawn", truncated},
        {"flag of 2", badFlag},
        {"spawn state over the cap", hugeState.Take()},
        {"empty call name", CallBytes("", 0, 0, {})},
        {"call name over the cap", CallBytes(std::string(kMaxNetNameBytes + 1, 'a'), 0, 0, {})},
        {"unknown target", CallBytes("Open", 9, 0, {})},
        {"too many arguments", CallBytes("Open", 0, kMaxNetArguments + 1, {})},
        {"unknown argument type", CallBytes("Open", 0, 1, {0x40})},
        {"not-a-number", CallBytes("Open", 0, 1, FloatArgument(std::numeric_limits<float>::quiet_NaN()))},
        {"infinity", CallBytes("Open", 0, 1, FloatArgument(std::numeric_limits<float>::infinity()))},
        {"fewer arguments than counted", CallBytes("Open", 0, 2, FloatArgument(1.0F))},
        {"message over the cap", std::vector<std::uint8_t>(kMaxNetMessageBytes + 1, 5)},
    };
    // Only the refusal is checked, not its reason, so a new case should break a single rule to be
    // sure of testing that one.
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeNetMessage(c.bytes)) << c.name;
    }
}

TEST(Net_Message, LongStringArgumentIsRefused)
{
    BinaryWriter argument;
    argument.WriteByte(static_cast<std::uint8_t>(NetValueType::String));
    argument.WriteString(std::string(kMaxNetStringBytes + 1, 'x'));
    Result<NetMessage> decoded = DecodeNetMessage(CallBytes("Open", 0, 1, argument.data()));
    ASSERT_FALSE(decoded);
    // The call is well formed apart from the string's length, and the error text shows that this
    // was the reason for refusing it.
    EXPECT_NE(decoded.error().find("longer than"), std::string::npos);
}

} // namespace
} // namespace facility
