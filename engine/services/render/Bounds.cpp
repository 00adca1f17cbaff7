/*
 * Converts boxes between corner and centre forms and re-boxes them after a transform.
 */
#include "engine/services/render/Bounds.hpp"

#include <cmath>

namespace facility {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5F, (max - min) * 0.5F}; }

Bounds Bounds::Transformed(const Matrix4& matrix) const
{
    const Vector3 newCenter = Vector3(matrix * Vector4(center, 1.0F));
    Vector3 newExtents{0.0F};
    // Each scaled column is a half edge; summing absolute values reaches the farthest corner, so
    // unit extents turned 45 degrees give about 1.41.
    for (int column = 0; column < 3; ++column) {
        const Vector3 axis = Vector3(matrix[column]) * extents[column];
        newExtents += Vector3(std::abs(axis.x), std::abs(axis.y), std::abs(axis.z));
    }
    return {newCenter, newExtents};
}

} // namespace facility
