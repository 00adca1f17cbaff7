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

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
float RoundHalfEven(float value);
int RoundToInt(float value);

} // namespace facility
