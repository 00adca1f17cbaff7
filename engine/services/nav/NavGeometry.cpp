#include "engine/services/nav/NavGeometry.hpp"

#include <array>

namespace facility {

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void NavGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation)
{
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Vector3 half = size * 0.5F;
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                             (i & 4) != 0 ? half.z : -half.z};
        vertices.push_back(center + rotation * corner);
    }
    // Each face as a quad wound clockwise seen from outside.
    constexpr std::array<std::array<std::uint32_t, 4>, 6> faces{{
        {2, 6, 7, 3}, // top (+y)
        {0, 1, 5, 4}, // bottom (-y)
        {1, 3, 7, 5}, // +x
        {0, 4, 6, 2}, // -x
        {4, 5, 7, 6}, // +z
        {0, 2, 3, 1}, // -z
    }};
    for (const auto& face : faces) {
        indices.insert(indices.end(), {first + face[0], first + face[1], first + face[2]});
        indices.insert(indices.end(), {first + face[0], first + face[2], first + face[3]});
    }
}

} // namespace facility
