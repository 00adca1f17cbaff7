/*
 * Filters and records what a ray meets while Bullet walks the world. Bullet asks needsCollision
 * about an object before testing its shape, then passes hits to addSingleResult, whose return
 * value tells it how much of the ray is still of interest. Without a list the ray shrinks to each
 * hit; with one it keeps its full length.
 */
#include "engine/backends/bullet/BulletRayCallback.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/backends/bullet/BulletConvert.hpp"
#include "engine/backends/bullet/BulletQueries.hpp"
#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

BulletRayCallback::BulletRayCallback(const QueryFilter& queryFilter, const btVector3& rayFrom, const btVector3& rayTo,
                                     std::vector<RaycastHit>* allHits)
    : filter(queryFilter), from(rayFrom), to(rayTo), all(allHits)
{
    // The second flag picks Bullet's GJK cast for convex shapes in place of its default
    // sub-simplex cast.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool BulletRayCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    const btCollisionObject& object = ClientObject(proxy);
    return BulletQueries::Accepts(object, filter) && !BulletQueries::ContainsPoint(object, from);
}

btScalar BulletRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace)
{
    const btCollisionObject& object = *result.m_collisionObject;
    const auto& collider = *AsCollider(object);
    // Bullet may give the normal in the object's frame; a direction needs only the rotation, not
    // the translation.
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, result.m_hitFraction));
    // A near-zero normal is passed on as it is, since normalizing it would divide by almost
    // nothing.
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = result.m_hitFraction * (to - from).length();
    hit.collider = collider.id;
    hit.userValue = collider.desc.userValue;
    hit.body = collider.body;
    if (collider.mesh && collider.desc.shape.shape == ColliderShape::Mesh && result.m_localShapeInfo) {
        hit.triangleIndex = result.m_localShapeInfo->m_triangleIndex;
        // With sub-meshes starting at triangles 0, 10 and 25, triangle 12 belongs to sub-mesh 1.
        hit.subMesh = collider.mesh->SubMeshOf(hit.triangleIndex);
    }
    m_collisionObject = &object;
    if (all == nullptr) {
        // Shortening the ray makes Bullet drop anything farther, so a later hit can replace `best`
        // without a comparison.
        m_closestHitFraction = result.m_hitFraction;
        best = hit;
        return result.m_hitFraction;
    }
    const auto same = std::find_if(all->begin(), all->end(),
                                   [&hit](const RaycastHit& seen) { return seen.collider == hit.collider; });
    // A mesh can report several triangles for one ray. Hits at 7 and then 4 on the same collider
    // leave one entry, at 4.
    if (same == all->end()) {
        all->push_back(hit);
    } else if (hit.distance < same->distance) {
        *same = hit;
    }
    return m_closestHitFraction;
}

} // namespace facility
