#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

// The triangles a navigation mesh is built from, in world space, front faces as the game draws them.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // The six outward faces of a box.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = IdentityRotation());
    [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace facility
