#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/services/render/RenderState.hpp"

namespace facility {

// How much a light can add to what lies in a box: its intensity times its brightest colour channel, times the
// fall-off at the point of the box nearest to it; 0 when the box is out of its range or, for a spot light, wholly
// behind it. A directional light reaches everything at full strength.
[[nodiscard]] float LightInfluence(const LightState& light, const Bounds& bounds);

// The indices of at most `count` enabled lights with the most influence on the box, strongest first; lights
// that add nothing are left out and equal influences keep the order of the list.
void PickLights(std::span<const LightState> lights, const Bounds& bounds, int count,
                std::vector<std::pair<float, std::size_t>>& scratch, std::vector<std::size_t>& picked);

} // namespace facility
