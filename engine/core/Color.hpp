#pragma once

#include "engine/core/Math.hpp"

namespace facility {

// A colour as red, green, blue and alpha from 0 to 1 (`.r`, `.g`, `.b`, `.a`); one type for materials, the
// interface and the game's own colour fields.
using Color = Vector4;

namespace Colors {
inline const Color white{1.0F, 1.0F, 1.0F, 1.0F};
inline const Color black{0.0F, 0.0F, 0.0F, 1.0F};
inline const Color clear{0.0F, 0.0F, 0.0F, 0.0F};
} // namespace Colors

} // namespace facility
