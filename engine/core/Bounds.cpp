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

} // namespace facility
