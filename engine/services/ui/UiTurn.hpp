#pragma once

#include "engine/core/Math.hpp"
#include "engine/services/render/RenderState.hpp"

namespace facility {

// How a laid-out element turns onto the screen: a point p lands at Rotate(angle) p + offset. The identity turn
// leaves the layout as it is.
struct UiTurn {
    // Radians, counter-clockwise.
    float angle = 0.0F;
    Vector2 offset{0.0F};

    [[nodiscard]] Vector2 Apply(const Vector2& point) const;
    [[nodiscard]] Vector2 Undo(const Vector2& screen) const;
    // This turn after a rotation by radians about a point of the layout.
    [[nodiscard]] UiTurn Then(float radians, const Vector2& about) const;
    // The rectangle moved so that its centre lands where the turn takes it (its size and axes unchanged).
    [[nodiscard]] Rect Moved(const Rect& rect) const;
    // The smallest upright rectangle holding the turned rectangle.
    [[nodiscard]] Rect Bounds(const Rect& rect) const;
};

} // namespace facility
