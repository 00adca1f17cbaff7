#pragma once

namespace facility {

// Objects carry a layer from 0 to 31; physics queries and collisions select layers by bit masks.
inline constexpr int LayerCount = 32;

} // namespace facility
