/*
 * Converts vectors, quaternions and whole transforms between the engine's types and Bullet's,
 * leaving the change of coordinates to SpaceConversion.hpp.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/services/SpaceConversion.hpp"

namespace facility {

// Bullet's own types around the conversions of SpaceConversion.hpp.
inline btVector3 ToBt(const Vector3& v)
{
    const auto a = space::ToBullet(v);
    return {a[0], a[1], a[2]};
}

inline Vector3 FromBt(const btVector3& v) { return space::FromBullet(space::Vector3Array{v.x(), v.y(), v.z()}); }

inline btQuaternion ToBt(const Quaternion& q)
{
    const auto a = space::ToBullet(q);
    return {a[0], a[1], a[2], a[3]};
}

inline Quaternion FromBt(const btQuaternion& q)
{
    return space::FromBullet(space::QuaternionArray{q.x(), q.y(), q.z(), q.w()});
}

// The rotation is normalised first, so a quaternion that has drifted from unit length still gives
// a proper rotation.
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(ToBt(Normalized(rotation)), ToBt(position));
}

} // namespace facility
