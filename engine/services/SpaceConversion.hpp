#pragma once

#include <array>

#include "engine/core/Math.hpp"

namespace facility::space {

// The one place where the game's space meets the physics and navigation libraries.
//
// The game's world is y-up and left-handed (+x right, +z forward, a positive yaw turns +z toward +x). Bullet
// and Recast combine coordinates with the same formulas as the game's own math (a rotation about +y by a
// positive angle takes +z to +x in numbers, whatever the handedness one draws), so positions, directions and
// rotations cross unchanged; only the storage order of a quaternion differs.
//
// A triangle's front face is the side toward which (b - a) x (c - a) points: clockwise when seen from the front
// in the game's view. Bullet's back-face filter and Recast's walkable-slope test use that same side as the front,
// so triangle indices pass through in their order and a floor wound as the game draws it is walkable.

using Vector3Array = std::array<float, 3>;
// x, y, z, w: the order of btQuaternion.
using QuaternionArray = std::array<float, 4>;

Vector3Array ToBullet(const Vector3& v);
Vector3 FromBullet(const Vector3Array& v);
QuaternionArray ToBullet(const Quaternion& q);
Quaternion FromBullet(const QuaternionArray& q);

Vector3Array ToRecast(const Vector3& v);
Vector3 FromRecast(const float* v);
// Detour turns an oriented box by an angle in radians about +y; the game gives a yaw in degrees.
float ToRecastYaw(float yawDegrees);

// The outward normal of a triangle's front face (zero for a degenerate triangle).
Vector3 FrontFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c);

} // namespace facility::space
