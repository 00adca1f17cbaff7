#pragma once

#include "engine/core/Json.hpp"
#include "game/facility/ZqMap.hpp"

namespace facility {

// What a map file held as one JSON object, for `facility-tool map dump`: the variant, the header of a
// ".zqmap2", the rooms in file order and, when reading stopped, the error with its byte offset.
Json ZqMapJson(const ZqMap& map);

} // namespace facility
