/*
 * Answers the game's spatial queries by passing them to the physics world and turning its results,
 * which name colliders by id or user value, into handles the game can hold. Queries reach the
 * world through World(), which first brings it up to date with the transforms. The calls that only
 * change or read collision rules go to the world directly, because those rules do not depend on
 * poses. Queries that return lists share scratch vectors, so two of them must not run at the same
 * time on one Physics object.
 */
#include "engine/services/physics/Physics.hpp"

#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/physics/Rigidbody.hpp"

namespace facility {

namespace {

QueryFilter Filter(LayerMask layerMask, TriggerInteraction triggers) { return {layerMask, triggers, {}, {}}; }

} // namespace

std::optional<Physics::RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                    LayerMask layerMask, TriggerInteraction triggers) const
{
    return ToHit(World().Raycast(origin, direction, maxDistance, Filter(layerMask, triggers)));
}

std::size_t Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                                float maxDistance, LayerMask layerMask, TriggerInteraction triggers) const
{
    // The scratch has the length of the caller's span, which limits the world to as many hits as
    // the span can take.
    hitScratch.resize(hits.size());
    const std::size_t count =
        World().RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers), hitScratch);
    for (std::size_t i = 0; i < count; ++i) {
        hits[i] = ToHit(hitScratch[i]);
    }
    return count;
}

std::optional<Physics::RaycastHit> Physics::Linecast(const Vector3& from, const Vector3& to, LayerMask layerMask,
                                                     TriggerInteraction triggers) const
{
    return ToHit(World().Linecast(from, to, Filter(layerMask, triggers)));
}

std::optional<Physics::RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                       float maxDistance, LayerMask layerMask,
                                                       TriggerInteraction triggers) const
{
    return ToHit(World().SphereCast(origin, radius, direction, maxDistance, Filter(layerMask, triggers)));
}

std::size_t Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                std::span<Handle<Collider>> found, LayerMask layerMask,
                                TriggerInteraction triggers) const
{
    const std::span<ColliderId> ids = ColliderScratch(found.size());
    const std::size_t count = World().OverlapBox(center, halfExtents, rotation, Filter(layerMask, triggers), ids);
    // Only the first `count` ids belong to this query; those behind them may be left from an
    // earlier one.
    return ToColliders(ids.first(count), found);
}

std::size_t Physics::OverlapSphere(const Vector3& center, float radius, std::span<Handle<Collider>> found,
                                   LayerMask layerMask, TriggerInteraction triggers) const
{
    const std::span<ColliderId> ids = ColliderScratch(found.size());
    const std::size_t count = World().OverlapSphere(center, radius, Filter(layerMask, triggers), ids);
    return ToColliders(ids.first(count), found);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    owner.physicsWorld().IgnoreCollision(a.physicsId(), b.physicsId(), ignore);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    // The world stores whether two layers collide, the opposite of what is passed here, hence the
    // negation.
    owner.physicsWorld().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    return !owner.physicsWorld().LayersCollide(layerA, layerB);
}

// Fetching the world for a query has a side effect: pending transform changes are pushed into it
// first. Without that, a collider moved since the last step would still be hit at its old place.
PhysicsWorld& Physics::World() const
{
    owner.SyncTransforms();
    return owner.physicsWorld();
}

std::optional<Physics::RaycastHit> Physics::ToHit(const std::optional<facility::RaycastHit>& hit)
{
    if (!hit) {
        return std::nullopt;
    }
    return ToHit(*hit);
}

Physics::RaycastHit Physics::ToHit(const facility::RaycastHit& hit)
{
    // When no collider answers to the user value, the hit still carries its point, normal and
    // distance, with both handles null.
    Collider* collider = Collider::FromUserValue(hit.userValue);
    return {hit.point,
            hit.normal,
            hit.distance,
            collider,
            collider != nullptr ? collider->attachedRigidbody() : nullptr,
            hit.triangleIndex,
            hit.subMesh};
}

// Ids without a live collider are skipped and the rest close up in order: three ids with the
// middle one gone write two handles and return 2. The result can therefore be smaller than the
// world's count.
std::size_t Physics::ToColliders(std::span<const ColliderId> ids, std::span<Handle<Collider>> found) const
{
    std::size_t count = 0;
    for (const ColliderId id : ids) {
        if (Collider* collider = owner.ColliderOf(id)) {
            found[count++] = collider;
        }
    }
    return count;
}

std::span<ColliderId> Physics::ColliderScratch(std::size_t size) const
{
    // The vector keeps its capacity between queries, so repeated ones seldom allocate. The
    // returned span holds only until the next call, which may move the storage.
    colliderScratch.resize(size);
    return colliderScratch;
}

} // namespace facility
