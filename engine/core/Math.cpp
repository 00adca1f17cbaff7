/*
 * Rotation, vector and rounding helpers on top of glm, taking and returning angles in degrees.
 * Both Normalized functions turn input without a usable length into a fixed value, identity or
 * zero, and LookRotation, AngleAxis and Angle test for that zero before going on. Euler and
 * EulerAngles must keep the same rotation order, or angles would not survive a round trip.
 */
#include "engine/core/Math.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace facility {

namespace {

constexpr float degreesToRadians = glm::pi<float>() / 180.0F;
constexpr float radiansToDegrees = 180.0F / glm::pi<float>();

Quaternion AxisRotation(float degrees, const Vector3& axis) { return glm::angleAxis(degrees * degreesToRadians, axis); }

} // namespace

Quaternion Euler(float x, float y, float z)
{
    // The rightmost factor acts first: z about forward, then x about right, then y about up.
    return AxisRotation(y, Vec3::up) * AxisRotation(x, Vec3::right) * AxisRotation(z, Vec3::forward);
}

float WrapDegrees(float degrees)
{
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270 below.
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
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinPitch = glm::clamp(-m12, -1.0F, 1.0F);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0F;
    float roll = 0.0F;
    // The entries read here all carry the factor cos(pitch). Within about 0.06 degrees of straight
    // up or down they are nearly zero and atan2 would return mostly rounding noise, so the other
    // branch leaves roll at 0.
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
    // A NaN length fails the first comparison and is caught by isfinite.
    if (length <= 1e-12F || !std::isfinite(length)) {
        return IdentityRotation();
    }
    return rotation / length;
}

Vector3 Normalized(const Vector3& vector)
{
    const float length = glm::length(vector);
    // Lengths up to 0.00001 count as no direction at all.
    if (length <= 1e-5F || !std::isfinite(length)) {
        return Vec3::zero;
    }
    return vector / length;
}

// t is held to 0..1, so Lerp(2, 6, 0.25) is 3 and t = 1.5 gives 6, not 8.
float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0F, 1.0F); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0F, 1.0F); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    const float clamped = glm::clamp(t, 0.0F, 1.0F);
    // b and -b are the same rotation; taking the one on a's side turns the shorter way and keeps
    // the blend away from zero length.
    const Quaternion target = glm::dot(a, b) < 0.0F ? -b : b;
    return Normalized(a * (1.0F - clamped) + target * clamped);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return Normalized(glm::slerp(Normalized(a), Normalized(b), glm::clamp(t, 0.0F, 1.0F)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 f = Normalized(forward);
    if (f == Vec3::zero) {
        return IdentityRotation();
    }
    Vector3 right = Normalized(glm::cross(up, f));
    // The cross product vanishes when up is parallel to forward. World up is tried next, and if
    // forward is vertical too, the fixed right axis is used.
    if (right == Vec3::zero) {
        right = Normalized(glm::cross(Vec3::up, f));
    }
    if (right == Vec3::zero) {
        right = Vec3::right;
    }
    // Columns are where +x, +y and +z end up.
    const glm::mat3 basis(right, glm::cross(f, right), f);
    return Normalized(glm::quat_cast(basis));
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    const Vector3 unit = Normalized(axis);
    if (unit == Vec3::zero) {
        return IdentityRotation();
    }
    return AxisRotation(degrees, unit);
}

// The conjugate is the inverse only for a unit quaternion, hence the normalising first.
Quaternion Inverse(const Quaternion& rotation) { return glm::conjugate(Normalized(rotation)); }

float Angle(const Vector3& from, const Vector3& to)
{
    if (Normalized(from) == Vec3::zero || Normalized(to) == Vec3::zero) {
        return 0.0F;
    }
    // atan2 keeps small angles exact where acos of the dot product loses them.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * radiansToDegrees;
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // The turn from a to b, measured by atan2 so that small angles stay exact.
    const Quaternion turn = glm::conjugate(Normalized(a)) * Normalized(b);
    // Taking the absolute value of w treats both signs of the quaternion as one rotation, so the
    // result stays within 0 to 180 degrees.
    const float halfAngle = std::atan2(glm::length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w));
    return 2.0F * halfAngle * radiansToDegrees;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 offset = target - current;
    const float distance = glm::length(offset);
    // Landing on the target prevents overshoot. The zero test matters for a negative step, which
    // would otherwise divide by a zero distance; at other distances such a step moves away from
    // the target.
    if (distance <= maxDistanceDelta || distance == 0.0F) {
        return target;
    }
    return current + offset / distance * maxDistanceDelta;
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
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Widening a float to double is exact, so no new halves appear.
float RoundHalfEven(float value) { return static_cast<float>(RoundHalfEven(static_cast<double>(value))); }

int RoundToInt(float value) { return static_cast<int>(RoundHalfEven(value)); }

Matrix4 TrsMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    // Points are scaled first, then rotated, then moved. The rotation should be of unit length, as
    // mat4_cast does not normalise it.
    return glm::scale(glm::translate(Matrix4(1.0F), position) * glm::mat4_cast(rotation), scale);
}

} // namespace facility
