#pragma once

#include "engine/core/Result.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// A map-editor template read from a file is taken only when every entry can be placed: its position and
// rotation finite and the rotation not of zero length, and every cell finite. The ids are checked later,
// against the registry, one by one.
Status CheckTemplateRecord(const LevelSaveable& record);

} // namespace facility
