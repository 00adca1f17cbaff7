/*
 * Copies values between the game's math types and the plain arrays used for Bullet and Recast, and
 * derives triangle normals.
 */
#include "engine/services/SpaceConversion.hpp"

namespace facility::space {

Vector3Array ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }

Vector3 FromBullet(const Vector3Array& v) { return {v[0], v[1], v[2]}; }

QuaternionArray ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The array holds w last but the constructor takes it first, hence index 3 in front.
Quaternion FromBullet(const QuaternionArray& q) { return Normalized(Quaternion(q[3], q[0], q[1], q[2])); }

Vector3Array ToRecast(const Vector3& v) { return {v.x, v.y, v.z}; }

Vector3 FromRecast(const float* v) { return {v[0], v[1], v[2]}; }

float ToRecastYaw(float yawDegrees) { return glm::radians(yawDegrees); }

Vector3 FrontFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // Corners on one line give length 0, and dividing by it would yield NaN.
    return length > 0.0F ? normal / length : Vec3::zero;
}

} // namespace facility::space
