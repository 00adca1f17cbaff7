#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// The spawn state of a networked object: one block of bytes per networked behaviour of the object, in hierarchy
// order, so that each behaviour reads back exactly what its twin on the host wrote. A count, then each block as
// a length and its bytes.
std::vector<std::uint8_t> EncodeSpawnState(const std::vector<std::vector<std::uint8_t>>& blocks);
// Strict: every length must fit in what is left and nothing may follow the last block. No bytes at all is no
// blocks.
Result<std::vector<std::vector<std::uint8_t>>> DecodeSpawnState(std::span<const std::uint8_t> bytes);

} // namespace facility
