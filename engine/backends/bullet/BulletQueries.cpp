/*
 * Turns rays, swept spheres and overlap volumes into Bullet world tests and hands back engine
 * results. Rays and lines meet in CastRay, while SphereCast first runs Overlap to learn which
 * colliders to pass over and then sweeps. Overlap leaves its ids in a scratch list that the const
 * methods share, so they must be copied out before the next Overlap clears it. Accepts is the
 * common filter, called back by the ray and sweep callbacks and by Overlap's predicate.
 */
#include "engine/backends/bullet/BulletQueries.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/bullet/BulletConvert.hpp"
#include "engine/backends/bullet/BulletRayCallback.hpp"
#include "engine/backends/bullet/BulletSweepCallback.hpp"
#include "engine/backends/bullet/BulletTouchCallback.hpp"
#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

namespace {

// Bullet needs finite rays; this is far beyond any level.
constexpr float farDistance = 100000.0F;

} // namespace

BulletQueries::BulletQueries(btCollisionWorld& collisionWorld) : world(collisionWorld) {}

bool BulletQueries::Accepts(const btCollisionObject& object, const QueryFilter& filter)
{
    const BulletCollider* collider = AsCollider(object);
    // An object that is not a collider, such as a rigid body, is refused before its layer is read.
    // The layer is a bit position and must stay below 32: layer 3 gives 8, so a mask of 10 lets it
    // through and a mask of 5 does not.
    if (collider == nullptr || (filter.layers & (1U << collider->desc.layer)) == 0) {
        return false;
    }
    if (collider->desc.isTrigger && filter.triggers == TriggerInteraction::Ignore) {
        return false;
    }
    // An empty `only` list sets no restriction. An id in both lists is refused, because the
    // exclusion is tested last.
    if (!filter.only.empty() && !Contains(filter.only, collider->id)) {
        return false;
    }
    return !Contains(filter.exclude, collider->id);
}

bool BulletQueries::ContainsPoint(const btCollisionObject& object, const btVector3& point)
{
    const btCollisionShape& shape = *object.getCollisionShape();
    // In the object's own frame the tests below can ignore its position and rotation.
    const btVector3 local = object.getWorldTransform().invXform(point);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() && std::abs(local.z()) <= half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return local.length() <= static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const int axis = capsule.getUpAxis();
        btVector3 nearest(0, 0, 0);
        // The nearest point on the capsule's inner segment. With a half height of 1 and a radius
        // of 0.5, a point 1.3 up the axis clamps to 1 and lies 0.3 away, so it is inside.
        nearest[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
        return (local - nearest).length() <= capsule.getRadius();
    }
    // Other shapes, meshes among them, count as not holding the point, so a ray that starts within
    // one is still tested against it.
    default:
        return false;
    }
}

std::optional<RaycastHit> BulletQueries::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 const QueryFilter& filter, std::vector<RaycastHit>* all) const
{
    const float length = glm::length(direction);
    // The negated comparison also turns away a NaN distance, and the length check keeps the
    // division below from blowing up.
    if (length <= 1e-8F || !(maxDistance > 0.0F)) {
        return std::nullopt;
    }
    // The direction need not be unit length: (0, 0, 2) with a distance of 10 ends 10 units along
    // z. An infinite distance is cut to the far limit.
    const Vector3 end = origin + direction / length * std::min(maxDistance, farDistance);
    BulletRayCallback callback(filter, ToBt(origin), ToBt(end), all);
    world.rayTest(ToBt(origin), ToBt(end), callback);
    return callback.best;
}

std::optional<RaycastHit> BulletQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 const QueryFilter& filter) const
{
    return CastRay(origin, direction, maxDistance, filter, nullptr);
}

std::size_t BulletQueries::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      const QueryFilter& filter, std::span<RaycastHit> hits) const
{
    std::vector<RaycastHit> all;
    // The returned hit is ignored, since the callback leaves `best` empty when it fills a list.
    CastRay(origin, direction, maxDistance, filter, &all);
    // Bullet reports hits in no useful order. Sorting before the cut means a short buffer keeps
    // the nearest: five hits into room for three gives the three closest and returns 3.
    std::sort(all.begin(), all.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const std::size_t count = std::min(all.size(), hits.size());
    std::copy_n(all.begin(), count, hits.begin());
    return count;
}

std::optional<RaycastHit> BulletQueries::Linecast(const Vector3& from, const Vector3& to,
                                                  const QueryFilter& filter) const
{
    // Equal end points give a zero direction, which CastRay answers with no hit.
    return Raycast(from, to - from, glm::length(to - from), filter);
}

std::optional<RaycastHit> BulletQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, const QueryFilter& filter) const
{
    const float length = glm::length(direction);
    if (length <= 1e-8F || !(maxDistance > 0.0F) || !(radius > 0.0F)) {
        return std::nullopt;
    }
    // What the sphere already overlaps where it starts is not hit, as a ray is not hit from inside.
    const btSphereShape sphere(radius);
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), filter);
    // A copy, because the callback keeps only a span over the list and the scratch buffer is
    // reused by later queries.
    const std::vector<ColliderId> startInside = overlapScratch;

    const float distance = std::min(maxDistance, farDistance);
    const Vector3 end = origin + direction / length * distance;
    BulletSweepCallback callback(filter, startInside);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
                          btTransform(btQuaternion::getIdentity(), ToBt(end)), callback);
    if (callback.best) {
        // How far the sphere's centre travelled, not the distance to the contact point: a fraction
        // of 0.25 over a sweep of 20 gives 5.
        callback.best->distance = callback.m_closestHitFraction * distance;
    }
    return callback.best;
}

void BulletQueries::Overlap(const btCollisionShape& shape, const btTransform& transform,
                            const QueryFilter& filter) const
{
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape)); // Bullet reads the shape only.
    probe.setWorldTransform(transform);
    overlapScratch.clear();
    const auto accept = [&filter](const BulletCollider& collider) { return Accepts(collider.object, filter); };
    BulletTouchCallback<decltype(accept)> callback(probe, accept, overlapScratch);
    world.contactTest(&probe, callback);
    // The touch callback drops only neighbouring repeats, so sorting brings the rest together for
    // `unique` to remove. It also puts the results in id order.
    std::sort(overlapScratch.begin(), overlapScratch.end());
    overlapScratch.erase(std::unique(overlapScratch.begin(), overlapScratch.end()), overlapScratch.end());
}

std::size_t BulletQueries::CopyOverlaps(std::span<ColliderId> found) const
{
    // The return value is the number written, so a full buffer does not tell whether more
    // colliders were found.
    const std::size_t count = std::min(overlapScratch.size(), found.size());
    std::copy_n(overlapScratch.begin(), count, found.begin());
    return count;
}

std::size_t BulletQueries::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                      const QueryFilter& filter, std::span<ColliderId> found) const
{
    // Negative extents are mirrored and tiny ones raised to 0.002, which stays above the 0.001
    // margin that Bullet takes out of the box's core.
    btBoxShape box(AtLeastSmallest(BulletAbs(halfExtents)));
    box.setMargin(bulletConvexMargin);
    Overlap(box, ToBt(center, rotation), filter);
    return CopyOverlaps(found);
}

std::size_t BulletQueries::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                         std::span<ColliderId> found) const
{
    // A zero or negative radius becomes the smallest extent here, whereas SphereCast returns no
    // hit for it.
    const btSphereShape sphere(std::max(radius, bulletSmallestExtent));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter);
    return CopyOverlaps(found);
}
} // namespace facility
