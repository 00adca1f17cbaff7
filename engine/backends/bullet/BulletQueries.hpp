#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <span>
#include <vector>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// The physics world's queries over its Bullet collision world: rays, lines, sphere casts and overlaps, each
// through a filter of layers, triggers and listed colliders. Results fill the caller's buffers.
class BulletQueries {
public:
    explicit BulletQueries(btCollisionWorld& collisionWorld);

    [[nodiscard]] std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                    const QueryFilter& filter) const;
    std::size_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, std::span<RaycastHit> hits) const;
    [[nodiscard]] std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                                     const QueryFilter& filter) const;
    [[nodiscard]] std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                       float maxDistance, const QueryFilter& filter) const;
    std::size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                           const QueryFilter& filter, std::span<ColliderId> colliders) const;
    std::size_t OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                              std::span<ColliderId> colliders) const;

    // May the filter hit this object; does a ray starting at `point` start inside it.
    [[nodiscard]] static bool Accepts(const btCollisionObject& object, const QueryFilter& filter);
    [[nodiscard]] static bool ContainsPoint(const btCollisionObject& object, const btVector3& point);

private:
    std::optional<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      const QueryFilter& filter, std::vector<RaycastHit>* all) const;
    void Overlap(const btCollisionShape& shape, const btTransform& transform, const QueryFilter& filter) const;
    std::size_t CopyOverlaps(std::span<ColliderId> colliders) const;

    btCollisionWorld& world;
    mutable std::vector<ColliderId> overlapScratch;
};

} // namespace facility
