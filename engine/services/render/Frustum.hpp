#pragma once

#include <array>

#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"

namespace facility {

// A plane whose normal points into the frustum: a point p is inside when dot(normal, p) + distance >= 0.
struct Plane {
    Vector3 normal{0.0F, 1.0F, 0.0F};
    float distance = 0.0F;

    bool operator==(const Plane&) const = default;
};

// The six planes of a camera's view volume: left, right, bottom, top, near, far.
using FrustumPlanes = std::array<Plane, 6>;

// The planes of the volume that a world-to-clip matrix (projection times view) maps into the clip cube.
FrustumPlanes CalculateFrustumPlanes(const Matrix4& worldToClip);
// True when the box is inside or crosses every plane (conservative near the corners, as culling wants).
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

} // namespace facility
