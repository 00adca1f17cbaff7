#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/core/nrbf/Record.hpp"

namespace facility::nrbf {

// Writes `root` as one stream in canonical form: ids in the order records are met, referenced records
// emitted first in first out, a repeated class written as ClassWithId, every string written fresh, runs of
// null array slots collapsed. Every class that is not a system class belongs to the one library `libraryName`.
// A value that does not match its member's declared type is an error.
Result<std::vector<std::uint8_t>> Write(const Object& root, std::string_view libraryName);

} // namespace facility::nrbf
