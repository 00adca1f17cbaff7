/*
 * Turns a NetMessage into bytes and back. A message is one kind byte followed by its body:
 * EncodeNetMessage picks the WriteBody overload for the variant's alternative, and
 * DecodeNetMessage picks the type from the kind byte and runs the matching ReadBody through
 * Decode. Each WriteBody and ReadBody pair must name the same fields in the same order, since the
 * bytes carry no field names. Reading stops at the first failed check, whose text the reader keeps
 * for the returned error.
 */
#include "engine/services/net/NetMessage.hpp"

#include <cmath>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"

namespace facility {
namespace {

// The values follow the order of the alternatives in NetMessage, counted from 1: SpawnMessage has
// index 3 and so kind 4. A new message must take the same place in both lists, and one put in the
// middle changes the bytes of those after it.
enum class Kind : std::uint8_t { Hello = 1, Welcome, Refused, Spawn, Despawn, Call, Pose };

Kind KindOf(const NetMessage& message) { return static_cast<Kind>(message.index() + 1); }

// The cast keeps all 64 bits, so even the largest value, written as -1, comes back unchanged from
// MessageReader::UInt64.
void WriteUInt64(BinaryWriter& writer, std::uint64_t value) { writer.WriteInt64(static_cast<std::int64_t>(value)); }

void WriteVector(BinaryWriter& writer, const Vector3& value)
{
    writer.WriteFloat(value.x);
    writer.WriteFloat(value.y);
    writer.WriteFloat(value.z);
}

void WriteRotation(BinaryWriter& writer, const Quaternion& value)
{
    writer.WriteFloat(value.x);
    writer.WriteFloat(value.y);
    writer.WriteFloat(value.z);
    writer.WriteFloat(value.w);
}

void WritePose(BinaryWriter& writer, const NetPose& pose)
{
    WriteVector(writer, pose.position);
    WriteRotation(writer, pose.rotation);
}

// The type byte goes first because MessageReader::Value needs it to know what to read next.
void WriteValue(BinaryWriter& writer, const NetValue& value)
{
    writer.WriteByte(static_cast<std::uint8_t>(TypeOf(value)));
    std::visit(
        [&writer](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                writer.WriteByte(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                writer.WriteInt32(v);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                WriteUInt64(writer, v);
            } else if constexpr (std::is_same_v<T, float>) {
                writer.WriteFloat(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                writer.WriteString(v);
            } else if constexpr (std::is_same_v<T, Vector3>) {
                WriteVector(writer, v);
            } else {
                // Takes the alternative that is left, the rotation; a further value type needs a
                // branch of its own above.
                WriteRotation(writer, v);
            }
        },
        value);
}

void WriteBody(BinaryWriter& writer, const HelloMessage& m) { writer.WriteUInt32(m.protocolVersion); }
void WriteBody(BinaryWriter& writer, const WelcomeMessage& m) { WriteUInt64(writer, m.clientId); }
// The kind byte alone says it all, so a refusal is a single byte long.
void WriteBody(BinaryWriter& /*writer*/, const RefusedMessage& /*m*/) {}
void WriteBody(BinaryWriter& writer, const DespawnMessage& m) { WriteUInt64(writer, m.objectId); }

void WriteBody(BinaryWriter& writer, const SpawnMessage& m)
{
    WriteUInt64(writer, m.objectId);
    writer.WriteString(m.templateName);
    WriteUInt64(writer, m.ownerClientId);
    writer.WriteByte(m.isPlayerObject ? 1 : 0);
    WritePose(writer, m.pose);
    // The length goes before the bytes so that Blob can check it before it reads them.
    writer.WriteLeb128(static_cast<std::uint32_t>(m.spawnState.size()));
    writer.WriteBytes(m.spawnState);
}

// A call to Everyone with one bool argument is written as object id, name, target 1, count 1, type
// byte, flag byte.
void WriteBody(BinaryWriter& writer, const CallMessage& m)
{
    WriteUInt64(writer, m.objectId);
    writer.WriteString(m.callName);
    writer.WriteByte(static_cast<std::uint8_t>(m.target));
    // The client id is present for this target only; ReadBody makes the same test to stay in step.
    if (m.target == NetCallTarget::OneClient) {
        WriteUInt64(writer, m.targetClientId);
    }
    writer.WriteByte(static_cast<std::uint8_t>(m.arguments.size()));
    for (const NetValue& argument : m.arguments) {
        WriteValue(writer, argument);
    }
}

void WriteBody(BinaryWriter& writer, const PoseMessage& m)
{
    WriteUInt64(writer, m.objectId);
    writer.WriteUInt32(m.sequence);
    WritePose(writer, m.pose);
}

// Reads on top of BinaryReader with the bounds and value checks every message shares.
class MessageReader {
public:
    explicit MessageReader(std::span<const std::uint8_t> bytes) : reader(bytes) {}

    // Leaves `out` alone when the read fails.
    bool UInt64(std::uint64_t& out)
    {
        std::int64_t value = 0;
        if (!reader.ReadInt64(value)) {
            return false;
        }
        out = static_cast<std::uint64_t>(value);
        return true;
    }

    bool Flag(bool& out)
    {
        std::uint8_t value = 0;
        if (!reader.ReadByte(value)) {
            return false;
        }
        // Stricter than "anything but zero is true", so each flag has just one valid encoding.
        if (value > 1) {
            return reader.Fail("flag is neither 0 nor 1");
        }
        out = value == 1;
        return true;
    }

    bool Float(float& out)
    {
        if (!reader.ReadFloat(out)) {
            return false;
        }
        // NaN and infinity are refused here, so no decoded pose or argument contains them.
        return std::isfinite(out) || reader.Fail("number is not finite");
    }

    bool Vector(Vector3& out) { return Float(out.x) && Float(out.y) && Float(out.z); }
    bool Rotation(Quaternion& out) { return Float(out.x) && Float(out.y) && Float(out.z) && Float(out.w); }
    bool Pose(NetPose& out) { return Vector(out.position) && Rotation(out.rotation); }

    // The limit is inclusive: a text of exactly `maxBytes` passes. `what` names the field in the
    // error.
    bool Text(std::string& out, std::size_t maxBytes, const char* what)
    {
        if (!reader.ReadString(out)) {
            return false;
        }
        if (out.size() > maxBytes) {
            return reader.Fail(std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes");
        }
        return true;
    }

    // Accepts 1 to kMaxNetNameBytes bytes.
    bool Name(std::string& out, const char* what)
    {
        if (!Text(out, kMaxNetNameBytes, what)) {
            return false;
        }
        return !out.empty() || reader.Fail(std::string(what) + " is empty");
    }

    bool Blob(std::vector<std::uint8_t>& out, std::size_t maxBytes)
    {
        std::uint32_t length = 0;
        if (!reader.ReadLeb128(length)) {
            return false;
        }
        // Checked before any bytes are read or copied, so a huge length in a short message costs
        // nothing.
        if (length > maxBytes) {
            return reader.Fail("spawn state is longer than " + std::to_string(maxBytes) + " bytes");
        }
        std::span<const std::uint8_t> bytes;
        if (!reader.ReadBytes(length, bytes)) {
            return false;
        }
        // Copies the bytes, so the message does not depend on the caller's buffer.
        out.assign(bytes.begin(), bytes.end());
        return true;
    }

    bool Value(NetValue& out)
    {
        std::uint8_t type = 0;
        if (!reader.ReadByte(type)) {
            return false;
        }
        switch (static_cast<NetValueType>(type)) {
        case NetValueType::Bool:
            return Assign<bool>(out, [this](bool& v) { return Flag(v); });
        case NetValueType::Int:
            return Assign<std::int32_t>(out, [this](std::int32_t& v) { return reader.ReadInt32(v); });
        case NetValueType::UInt64:
            return Assign<std::uint64_t>(out, [this](std::uint64_t& v) { return UInt64(v); });
        case NetValueType::Float:
            return Assign<float>(out, [this](float& v) { return Float(v); });
        case NetValueType::String:
            return Assign<std::string>(out, [this](std::string& v) { return Text(v, kMaxNetStringBytes, "argument"); });
        case NetValueType::Vector:
            return Assign<Vector3>(out, [this](Vector3& v) { return Vector(v); });
        case NetValueType::Rotation:
            return Assign<Quaternion>(out, [this](Quaternion& v) { return Rotation(v); });
        }
        // Reached for a type byte that matches no case. The switch has no default, which lets a
        // compiler warn when a new value type is not handled.
        return reader.Fail("unknown argument type " + std::to_string(type));
    }

    // Public because the ReadBody functions read plain fields from it and Decode asks it for the
    // error and the bytes left.
    BinaryReader reader;

private:
    // Reads into a local first, so `out` changes its type and value only after a successful read.
    // For a bool argument, Flag fills the local and `out` then holds a bool.
    template <typename T, typename ReadFn>
    bool Assign(NetValue& out, ReadFn read)
    {
        T value{};
        if (!read(value)) {
            return false;
        }
        out = std::move(value);
        return true;
    }
};

bool ReadBody(MessageReader& in, HelloMessage& m) { return in.reader.ReadUInt32(m.protocolVersion); }
bool ReadBody(MessageReader& in, WelcomeMessage& m) { return in.UInt64(m.clientId); }
bool ReadBody(MessageReader& /*in*/, RefusedMessage& /*m*/) { return true; }
bool ReadBody(MessageReader& in, DespawnMessage& m) { return in.UInt64(m.objectId); }

bool ReadBody(MessageReader& in, SpawnMessage& m)
{
    // The && chain runs from left to right and stops at the first failure, so its order is the
    // order of the bytes.
    return in.UInt64(m.objectId) && in.Name(m.templateName, "template name") && in.UInt64(m.ownerClientId) &&
           in.Flag(m.isPlayerObject) && in.Pose(m.pose) && in.Blob(m.spawnState, kMaxNetSpawnStateBytes);
}

bool ReadBody(MessageReader& in, CallMessage& m)
{
    std::uint8_t target = 0;
    if (!in.UInt64(m.objectId) || !in.Name(m.callName, "call name") || !in.reader.ReadByte(target)) {
        return false;
    }
    // Must come before the cast. It relies on OneClient being the highest target: 2 passes, 3 is
    // refused, and a target added after it must become the new bound.
    if (target > static_cast<std::uint8_t>(NetCallTarget::OneClient)) {
        return in.reader.Fail("unknown call target " + std::to_string(target));
    }
    m.target = static_cast<NetCallTarget>(target);
    // For the other targets no id follows, and targetClientId keeps its default of 0.
    if (m.target == NetCallTarget::OneClient && !in.UInt64(m.targetClientId)) {
        return false;
    }
    std::uint8_t count = 0;
    if (!in.reader.ReadByte(count)) {
        return false;
    }
    // Tested before the list is sized, and each argument then goes through Value with its own
    // checks. A count of 0 gives an empty list.
    if (count > kMaxNetArguments) {
        return in.reader.Fail("more than " + std::to_string(kMaxNetArguments) + " arguments");
    }
    m.arguments.resize(count);
    for (NetValue& argument : m.arguments) {
        if (!in.Value(argument)) {
            return false;
        }
    }
    return true;
}

// The sequence number is passed on as read; nothing here compares it with earlier ones.
bool ReadBody(MessageReader& in, PoseMessage& m)
{
    return in.UInt64(m.objectId) && in.reader.ReadUInt32(m.sequence) && in.Pose(m.pose);
}

// Reads one body of type T and gives either the whole message or the reader's error; a half-filled
// message is thrown away.
template <typename T>
Result<NetMessage> Decode(MessageReader& in)
{
    T message;
    if (!ReadBody(in, message)) {
        return Result<NetMessage>::Error(in.reader.error());
    }
    // A valid body must use up all the bytes. A refusal of two bytes, for example, fails with one
    // byte left over.
    if (in.reader.remaining() != 0) {
        return Result<NetMessage>::Error(std::to_string(in.reader.remaining()) + " bytes after the message");
    }
    return NetMessage(std::move(message));
}

} // namespace

std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& message)
{
    BinaryWriter writer;
    writer.WriteByte(static_cast<std::uint8_t>(KindOf(message)));
    std::visit([&writer](const auto& body) { WriteBody(writer, body); }, message);
    return writer.Take();
}

// The size limit covers the whole message, kind byte included, and is tested before anything is
// read.
Result<NetMessage> DecodeNetMessage(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kMaxNetMessageBytes) {
        return Result<NetMessage>::Error("message of " + std::to_string(bytes.size()) + " bytes is too long");
    }
    MessageReader in(bytes);
    std::uint8_t kind = 0;
    if (!in.reader.ReadByte(kind)) {
        return Result<NetMessage>::Error("empty message");
    }
    // Kind has a fixed underlying type, so casting any byte is well defined; 0 and values above 7
    // match no case and reach the error at the end.
    switch (static_cast<Kind>(kind)) {
    case Kind::Hello:
        return Decode<HelloMessage>(in);
    case Kind::Welcome:
        return Decode<WelcomeMessage>(in);
    case Kind::Refused:
        return Decode<RefusedMessage>(in);
    case Kind::Spawn:
        return Decode<SpawnMessage>(in);
    case Kind::Despawn:
        return Decode<DespawnMessage>(in);
    case Kind::Call:
        return Decode<CallMessage>(in);
    case Kind::Pose:
        return Decode<PoseMessage>(in);
    }
    return Result<NetMessage>::Error("unknown message kind " + std::to_string(kind));
}

} // namespace facility
