#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Record.hpp"

namespace facility::nrbf {

// Bounds on what one stream may make the reader hold. Saved games travel between devices, so a stream is
// outside input: these keep a hostile one from exhausting memory or the stack.
struct Limits {
    std::size_t maxBytes = std::size_t{16} << 20;
    // Array slots of all arrays together. Null runs cover many slots with a few bytes, so the bytes left do
    // not bound string and record arrays.
    std::size_t maxArraySlots = std::size_t{1} << 20;
    // Text of all strings as placed in the tree; a string referenced from many members counts at each.
    std::size_t maxTextBytes = std::size_t{16} << 20;
    int maxDepth = 32;
    // Memory the reader may take while it parses and builds the tree, counted before it is taken: this many
    // bytes per byte of the stream, and never less than the floor. A few bytes of the stream can describe far
    // more (copies of a class of one-byte members, a long run of nulls), so the budget refuses what the bytes
    // cannot honestly hold. Saved games take from 9 (long texts) to about 30 (short texts, half-empty lists)
    // bytes per byte, every member of the tree being a whole record of a name, a type and a value.
    std::size_t memoryPerByte = 40;
    std::size_t minimumMemory = std::size_t{1} << 20;
};

// Reads one stream whose root is a class record. Every record is parsed first, then references are resolved
// from the root; they may point forward. The result is a tree: a record other than a string may be referenced
// once only, which also rules out cycles. Any structural fault is an error naming it, never a crash.
Result<Object> Read(std::span<const std::uint8_t> bytes, const Limits& limits = {});

} // namespace facility::nrbf
