#pragma once

#include "engine/core/Math.hpp"

namespace facility {

// An axis-aligned box in world (or mesh) space, kept as centre and half size.
struct Bounds {
    Vector3 center{0.0F};
    Vector3 extents{0.0F};

    [[nodiscard]] Vector3 Min() const { return center - extents; }
    [[nodiscard]] Vector3 Max() const { return center + extents; }
    [[nodiscard]] Vector3 Size() const { return extents * 2.0F; }

    static Bounds FromMinMax(const Vector3& min, const Vector3& max);
    // The box around this one after the transform (the eight corners, not a tight fit of the contents).
    [[nodiscard]] Bounds Transformed(const Matrix4& matrix) const;
};

} // namespace facility
