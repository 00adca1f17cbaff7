#pragma once

#include "engine/core/Json.hpp"
#include "game/facility/FacilityLayout.hpp"

namespace facility {

// The layout as one JSON object: "seed", "AccessCode", "MTCode", "MapTemp" (19 arrays of 19 integers,
// [column][row]), "MapRoom" (shape code "1" to "5" to MaxRooms names), "MaxRooms", "counts" (shape code to
// the three zone counts) and "log".
Json LayoutToJson(const FacilityLayout& layout);

} // namespace facility
