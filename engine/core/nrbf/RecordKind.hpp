#pragma once

#include <cstdint>

namespace facility::nrbf {

// The record kinds a saved-game stream may hold; every other kind is refused by the reader.
enum class RecordKind : std::uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
    ArraySingleString = 0x11,
};

// BinaryArray of one dimension with a zero lower bound: the only shape the game writes.
inline constexpr std::uint8_t SingleArrayType = 0x00;

} // namespace facility::nrbf
