/*
 * Builds, grows, tests and transforms axis-aligned boxes, working per axis on the two stored
 * corners.
 */
#include "engine/core/Bounds.hpp"

namespace facility {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max)
{
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

void Bounds::SetMinMax(const Vector3& newMin, const Vector3& newMax)
{
    min = newMin;
    max = newMax;
}

void Bounds::Encapsulate(const Vector3& point)
{
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other)
{
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

bool Bounds::Contains(const Vector3& point) const
{
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

bool Bounds::Intersects(const Bounds& other) const
{
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const
{
    // The 1 in w applies the translation; nothing divides by the resulting w, so the matrix must
    // be affine.
    const Vector3 center = Vector3(matrix * Vector4(Center(), 1.0F));
    const Vector3 extents = Extents();
    Vector3 reach{0.0F};
    for (int column = 0; column < 3; ++column) {
        // Each column is the image of one local axis, so the absolute sum is the farthest a corner
        // gets per axis: extents (2, 1, 1) turned 90 degrees about z reach (1, 2, 1).
        reach += glm::abs(Vector3(matrix[column]) * extents[column]);
    }
    return FromMinMax(center - reach, center + reach);
}

} // namespace facility
