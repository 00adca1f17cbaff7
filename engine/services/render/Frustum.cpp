/*
 * Extracts the view volume's planes from a matrix and tests boxes against them.
 */
#include "engine/services/render/Frustum.hpp"

#include <cmath>

namespace facility {

namespace {

Plane MakePlane(const Vector4& coefficients)
{
    const Vector3 normal(coefficients);
    const float length = glm::length(normal);
    if (length <= 0.0F) {
        return {};
    }
    return {normal / length, coefficients.w / length};
}

} // namespace

FrustumPlanes CalculateFrustumPlanes(const Matrix4& worldToClip)
{
    // A clip-space point is inside when -w <= x <= w, so row 3 plus row 0 gives the left plane and
    // row 3 minus row 0 the right; transposing makes GLM's columns readable as rows.
    const Matrix4 rows = glm::transpose(worldToClip);
    return {
        MakePlane(rows[3] + rows[0]), MakePlane(rows[3] - rows[0]), MakePlane(rows[3] + rows[1]),
        MakePlane(rows[3] - rows[1]), MakePlane(rows[3] + rows[2]), MakePlane(rows[3] - rows[2]),
    };
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds)
{
    for (const Plane& plane : planes) {
        const Vector3 reach = glm::abs(plane.normal) * bounds.Extents();
        // Tests the corner farthest along the normal: normal (1,0,0), distance 5, centre x -6 and
        // extent 2 give 1, so the box stays.
        const float farthest = glm::dot(plane.normal, bounds.Center()) + plane.distance + reach.x + reach.y + reach.z;
        if (farthest < 0.0F) {
            return false;
        }
    }
    return true;
}

} // namespace facility
