#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

class Collider;
class PhysicsModule;
class PhysicsWorld;
class Rigidbody;

// The queries the game asks of physics, against the transforms as they are right now: a collider is hit as soon
// as it is created or moved, and until the end of the frame in which it is destroyed. Each takes a layer mask
// (every layer but "Ignore Raycast" by default) and whether triggers count (not by default). A ray does not hit
// a collider that holds its origin, nor back faces; the caster is not left out by itself.
class Physics {
public:
    struct RaycastHit {
        Vector3 point{0.0F};
        Vector3 normal{0.0F};
        float distance = 0.0F;
        Handle<Collider> collider;
        Handle<Rigidbody> rigidbody;
        // Mesh colliders only: the triangle hit and the sub-mesh it belongs to, else -1.
        int triangleIndex = -1;
        int subMesh = -1;
    };

    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit Physics(PhysicsModule& module) : owner(module) {}

    [[nodiscard]] std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                                    float maxDistance = Infinity,
                                                    LayerMask layerMask = DefaultRaycastLayers,
                                                    TriggerInteraction triggers = TriggerInteraction::Ignore) const;
    // Nearest first, one hit per collider; returns how many were written.
    std::size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                           float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                           TriggerInteraction triggers = TriggerInteraction::Ignore) const;
    [[nodiscard]] std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                                     LayerMask layerMask = DefaultRaycastLayers,
                                                     TriggerInteraction triggers = TriggerInteraction::Ignore) const;
    [[nodiscard]] std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                       float maxDistance = Infinity,
                                                       LayerMask layerMask = DefaultRaycastLayers,
                                                       TriggerInteraction triggers = TriggerInteraction::Ignore) const;
    // The colliders touching the volume, in creation order; returns how many were written.
    std::size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                           std::span<Handle<Collider>> found, LayerMask layerMask = DefaultRaycastLayers,
                           TriggerInteraction triggers = TriggerInteraction::Ignore) const;
    std::size_t OverlapSphere(const Vector3& center, float radius, std::span<Handle<Collider>> found,
                              LayerMask layerMask = DefaultRaycastLayers,
                              TriggerInteraction triggers = TriggerInteraction::Ignore) const;

    // The pair stops colliding (and reporting triggers) while both exist.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    // The collision matrix: every layer collides with every layer until told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;

private:
    [[nodiscard]] PhysicsWorld& World() const;
    [[nodiscard]] static std::optional<RaycastHit> ToHit(const std::optional<facility::RaycastHit>& hit);
    [[nodiscard]] static RaycastHit ToHit(const facility::RaycastHit& hit);
    std::size_t ToColliders(std::span<const ColliderId> ids, std::span<Handle<Collider>> found) const;
    [[nodiscard]] std::span<ColliderId> ColliderScratch(std::size_t size) const;

    PhysicsModule& owner;
    mutable std::vector<facility::RaycastHit> hitScratch;
    mutable std::vector<ColliderId> colliderScratch;
};

} // namespace facility
