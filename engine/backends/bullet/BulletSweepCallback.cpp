/*
 * Filters and records what a swept convex shape meets, narrowing the sweep to each accepted hit so
 * that the last one recorded is the nearest. The list of colliders to pass over is only borrowed
 * and must outlive the sweep.
 */
#include "engine/backends/bullet/BulletSweepCallback.hpp"

#include "engine/backends/bullet/BulletConvert.hpp"
#include "engine/backends/bullet/BulletQueries.hpp"
#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

BulletSweepCallback::BulletSweepCallback(const QueryFilter& queryFilter, std::span<const ColliderId> overlappedAtStart)
    : filter(queryFilter), startInside(overlappedAtStart)
{}

bool BulletSweepCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    const btCollisionObject& object = ClientObject(proxy);
    // Accepts refuses objects that are not colliders, so the id is read only when AsCollider gives
    // a pointer.
    return BulletQueries::Accepts(object, filter) && !Contains(startInside, AsCollider(object)->id);
}

btScalar BulletSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace)
{
    const btCollisionObject& object = *result.m_hitCollisionObject;
    const auto& collider = *AsCollider(object);
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Bullet does not update this itself. It bounds the rest of the sweep, and SphereCast reads it
    // afterwards to work out the hit's distance, which is not set here.
    m_closestHitFraction = result.m_hitFraction;
    RaycastHit hit;
    // Despite its name, Bullet gives this point in world space, so unlike the normal it needs no
    // conversion.
    hit.point = FromBt(result.m_hitPointLocal);
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.collider = collider.id;
    hit.userValue = collider.desc.userValue;
    hit.body = collider.body;
    if (collider.mesh && collider.desc.shape.shape == ColliderShape::Mesh && result.m_localShapeInfo) {
        hit.triangleIndex = result.m_localShapeInfo->m_triangleIndex;
        hit.subMesh = collider.mesh->SubMeshOf(hit.triangleIndex);
    }
    best = hit;
    return result.m_hitFraction;
}

} // namespace facility
