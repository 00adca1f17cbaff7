#include "engine/core/Math.hpp"

#include <cmath>

namespace facility {

namespace {

constexpr float degreesToRadians = glm::pi<float>() / 180.0F;
constexpr float radiansToDegrees = 180.0F / glm::pi<float>();

Quaternion AxisRotation(float degrees, const Vector3& axis) { return glm::angleAxis(degrees * degreesToRadians, axis); }

} // namespace

Quaternion Euler(float x, float y, float z)
{
    return AxisRotation(y, Vec3::up) * AxisRotation(x, Vec3::right) * AxisRotation(z, Vec3::forward);
}

float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0F);
    if (wrapped < 0.0F) {
        wrapped += 360.0F;
    }
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0F ? 0.0F : wrapped;
}

Vector3 EulerAngles(const Quaternion& rotation)
{
    // The rotation matrix is Ry * Rx * Rz; its entries give the angles back.
    const glm::mat3 m = glm::mat3_cast(Normalized(rotation));
    // glm matrices are column-major: m[column][row].
    const float m12 = m[2][1];
    const float sinPitch = glm::clamp(-m12, -1.0F, 1.0F);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0F;
    float roll = 0.0F;
    if (std::abs(sinPitch) < 0.9999995F) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(pitch * radiansToDegrees), WrapDegrees(yaw * radiansToDegrees),
            WrapDegrees(roll * radiansToDegrees)};
}

Quaternion Normalized(const Quaternion& rotation)
{
    const float length = glm::length(rotation);
    if (length <= 1e-12F || !std::isfinite(length)) {
        return IdentityRotation();
    }
    return rotation / length;
}

double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) {
        return floor + 1.0;
    }
    if (fraction < 0.5) {
        return floor;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

float RoundHalfEven(float value) { return static_cast<float>(RoundHalfEven(static_cast<double>(value))); }

int RoundToInt(float value) { return static_cast<int>(RoundHalfEven(value)); }

} // namespace facility
