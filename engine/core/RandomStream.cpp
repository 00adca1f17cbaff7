#include "engine/core/RandomStream.hpp"

#include <cmath>
#include <utility>

namespace facility {

namespace {

// Shorter points have no direction worth keeping.
constexpr float tooShortSquared = 1e-12F;

} // namespace

Vector3 RandomStream::insideUnitSphere()
{
    // Points are drawn in the cube around the origin until one lies in the ball, which keeps them even.
    while (true) {
        const float x = Range(-1.0F, 1.0F);
        const float y = Range(-1.0F, 1.0F);
        const float z = Range(-1.0F, 1.0F);
        if (x * x + y * y + z * z <= 1.0F) {
            return {x, y, z};
        }
    }
}

Vector3 RandomStream::onUnitSphere()
{
    while (true) {
        const Vector3 point = insideUnitSphere();
        const float lengthSquared = glm::dot(point, point);
        if (lengthSquared > tooShortSquared) {
            return point / std::sqrt(lengthSquared);
        }
    }
}

Quaternion RandomStream::rotation()
{
    // A point drawn evenly in the 4-ball, pushed out to its surface, is an even draw over all rotations.
    while (true) {
        const float w = Range(-1.0F, 1.0F);
        const float x = Range(-1.0F, 1.0F);
        const float y = Range(-1.0F, 1.0F);
        const float z = Range(-1.0F, 1.0F);
        const float lengthSquared = w * w + x * x + y * y + z * z;
        if (lengthSquared > tooShortSquared && lengthSquared <= 1.0F) {
            return Quaternion(w, x, y, z) / std::sqrt(lengthSquared);
        }
    }
}

DrawSource* RandomStream::SetSource(DrawSource* source) { return std::exchange(substitute, source); }

} // namespace facility
