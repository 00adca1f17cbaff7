#pragma once

#include "engine/core/Math.hpp"

namespace facility {

// An axis-aligned box in world space. Faces belong to the box: boxes that touch intersect, and points on a
// face are contained. The corners are stored, so boxes built from the same corners touch exactly.
struct Bounds {
    Vector3 min{0.0F};
    Vector3 max{0.0F};

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : min(center - size * 0.5F), max(center + size * 0.5F) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    [[nodiscard]] Vector3 Center() const { return (min + max) * 0.5F; }
    [[nodiscard]] Vector3 Extents() const { return (max - min) * 0.5F; }
    [[nodiscard]] Vector3 Size() const { return max - min; }
    void SetMinMax(const Vector3& newMin, const Vector3& newMax);

    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    [[nodiscard]] bool Contains(const Vector3& point) const;
    [[nodiscard]] bool Intersects(const Bounds& other) const;
    // The box around this one after the transform (its eight corners, not a tight fit of the contents).
    [[nodiscard]] Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

} // namespace facility
