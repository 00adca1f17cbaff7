#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace facility {

// The game's world is y-up and left-handed: +x right, +z forward. A positive yaw turns +z toward +x and a
// positive pitch turns +z toward -y. Angles are in degrees wherever the game stores them.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0.0F, 0.0F, 0.0F};
inline constexpr Vector3 one{1.0F, 1.0F, 1.0F};
inline constexpr Vector3 up{0.0F, 1.0F, 0.0F};
inline constexpr Vector3 down{0.0F, -1.0F, 0.0F};
inline constexpr Vector3 right{1.0F, 0.0F, 0.0F};
inline constexpr Vector3 left{-1.0F, 0.0F, 0.0F};
inline constexpr Vector3 forward{0.0F, 0.0F, 1.0F};
inline constexpr Vector3 back{0.0F, 0.0F, -1.0F};
} // namespace Vec3

inline Quaternion IdentityRotation() { return {1.0F, 0.0F, 0.0F, 0.0F}; }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The Euler angles of a rotation in the same order, each in [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);
// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);
// A unit quaternion; a zero one becomes the identity.
Quaternion Normalized(const Quaternion& rotation);

// A unit vector in the same direction; a vector too short to have one becomes zero.
Vector3 Normalized(const Vector3& vector);
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::distance(a, b); }

// Interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Blends the components along the shorter way round and normalises the result.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns at an even rate along the shorter way round.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// The rotation that turns +z to `forward` and +y as close to `up` as it can. A zero forward gives the
// identity; a forward along `up` is taken with the world's up instead, or with +x kept as the right when it
// points straight up or down.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
// A turn of `degrees` about `axis` (any length); a zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Inverse(const Quaternion& rotation);
// The matrix that scales, then rotates, then moves (a transform's local pose).
Matrix4 TrsMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// The angle in degrees, in [0, 180], between two directions (0 when either is zero) or two rotations.
float Angle(const Vector3& from, const Vector3& to);
float Angle(const Quaternion& a, const Quaternion& b);
// Moves from `current` toward `target` by at most `maxDistanceDelta`, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
float RoundHalfEven(float value);
int RoundToInt(float value);

} // namespace facility
