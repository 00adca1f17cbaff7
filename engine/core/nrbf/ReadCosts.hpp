#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/nrbf/Record.hpp"
#include "engine/core/nrbf/Stream.hpp"

namespace facility::nrbf::cost {

// What each part of a stream costs the reader's memory budget (`Limits::memoryPerByte`). Every reader of streams
// charges by these, so that a stream is refused by all of them or by none.

// A parsed record beyond its own contents: its entry in the record table and the id index.
inline constexpr std::size_t Record = sizeof(Stream::Record) + 4 * sizeof(void*);

// A class or member name, held once however many records share it.
constexpr std::size_t Name(std::size_t length) { return sizeof(std::string) + 2 * sizeof(void*) + length; }

// The description of a class of `members` members.
constexpr std::size_t ClassInfo(std::size_t members)
{
    return sizeof(Stream::ClassInfo) + members * (sizeof(SharedText) + sizeof(MemberType));
}

// A class record's member values as parsed.
constexpr std::size_t MemberValues(std::size_t members) { return Record + members * sizeof(Stream::Slot); }

// A string or record array's slots as parsed.
constexpr std::size_t ArraySlots(std::size_t length) { return Record + length * sizeof(std::int32_t); }

// What a record reached from the root takes once read: its members, or an array's elements.
constexpr std::size_t TreeMembers(std::size_t members) { return members * sizeof(Member); }
constexpr std::size_t TreeElements(std::size_t elements) { return elements * sizeof(Value); }

} // namespace facility::nrbf::cost
