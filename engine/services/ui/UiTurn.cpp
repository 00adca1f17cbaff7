/*
 * Maps points between the unturned layout and the screen by a rotation followed by a shift, and
 * folds nested rotations into one angle and offset.
 */
#include "engine/services/ui/UiTurn.hpp"

#include <algorithm>
#include <cmath>

namespace facility {

namespace {

Vector2 Rotate(const Vector2& point, float radians)
{
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

} // namespace

Vector2 UiTurn::Apply(const Vector2& point) const { return Rotate(point, angle) + offset; }

// Takes the offset off before rotating back, since Apply adds it last.
Vector2 UiTurn::Undo(const Vector2& screen) const { return Rotate(screen - offset, -angle); }

UiTurn UiTurn::Then(float radians, const Vector2& about) const
{
    if (radians == 0.0F) {
        return *this;
    }
    // The new rotation keeps its pivot fixed before this turn applies: from the identity, a
    // quarter turn about (10, 0) gives offset (10, -10), so (10, 0) stays put.
    return {angle + radians, Rotate(about - Rotate(about, radians), angle) + offset};
}

Rect UiTurn::Moved(const Rect& rect) const
{
    const Vector2 centre = Apply({rect.x + rect.width * 0.5F, rect.y + rect.height * 0.5F});
    return {centre.x - rect.width * 0.5F, centre.y - rect.height * 0.5F, rect.width, rect.height};
}

Rect UiTurn::Bounds(const Rect& rect) const
{
    // Any corner can become an extreme once turned, so all four are measured.
    Vector2 low{INFINITY};
    Vector2 high{-INFINITY};
    for (const Vector2& corner :
         {Vector2(rect.x, rect.y), Vector2(rect.x + rect.width, rect.y), Vector2(rect.x, rect.y + rect.height),
          Vector2(rect.x + rect.width, rect.y + rect.height)}) {
        const Vector2 turned = Apply(corner);
        low = glm::min(low, turned);
        high = glm::max(high, turned);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

} // namespace facility
