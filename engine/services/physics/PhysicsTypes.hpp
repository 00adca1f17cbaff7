#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Layer.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/OpaqueId.hpp"

namespace facility {

// Ids of what the physics world owns.
using ColliderId = OpaqueId<struct ColliderTag>;
using BodyId = OpaqueId<struct BodyTag>;
using ControllerId = OpaqueId<struct ControllerTag>;
using PhysicsMeshId = OpaqueId<struct PhysicsMeshTag>;

// Layers 0 to 31, as objects carry them; masks have one bit per layer.
using LayerMask = std::uint32_t;
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFU;
inline constexpr LayerMask DefaultRaycastLayers = AllLayers & ~(1U << IgnoreRaycastLayer);

enum class TriggerInteraction { Ignore, Collide };

// What a query may hit. By default: every layer but "Ignore Raycast", no triggers. `only`, when not empty,
// restricts the query to those colliders; `exclude` leaves some out (the caster is not left out by itself).
struct QueryFilter {
    LayerMask layers = DefaultRaycastLayers;
    TriggerInteraction triggers = TriggerInteraction::Ignore;
    std::span<const ColliderId> only{};
    std::span<const ColliderId> exclude{};
};

// An axis-aligned box in world space.
struct PhysicsBounds {
    Vector3 min{0.0F};
    Vector3 max{0.0F};
};

// Triangles for mesh colliders, grouped by the render sub-mesh they came from. Triangle indices of hits count
// through the sub-meshes in order, three indices per triangle.
struct PhysicsMeshData {
    std::vector<Vector3> vertices;
    std::vector<std::vector<std::uint32_t>> subMeshes;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh, ConvexMesh };

// A collider's shape in its object's local space; scaled by the pose's scale.
struct ColliderShapeDesc {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center{0.0F};
    Vector3 size{1.0F};  // box
    float radius = 0.5F; // sphere, capsule
    float height = 2.0F; // capsule, end to end
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z
    PhysicsMeshId mesh;  // mesh, convex mesh
};

struct PhysicsPose {
    Vector3 position{0.0F};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1.0F};
};

struct ColliderDesc {
    ColliderShapeDesc shape;
    PhysicsPose pose;
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    // The caller's own value, handed back with hits and trigger events (the owning object, later).
    std::uint64_t userValue = 0;
};

struct RaycastHit {
    Vector3 point{0.0F};
    Vector3 normal{0.0F};
    float distance = 0.0F;
    ColliderId collider;
    std::uint64_t userValue = 0;
    BodyId body;
    // Mesh colliders only: the triangle and the sub-mesh it belongs to, else -1.
    int triangleIndex = -1;
    int subMesh = -1;
};

struct BodySettings {
    float mass = 1.0F;
    bool isKinematic = false;
    bool useGravity = true;
    bool continuous = false;
    bool freezePosition = false;
    bool freezeRotation = false;
    float drag = 0.0F;
    float angularDrag = 0.05F;
};

struct BodyState {
    Vector3 position{0.0F};
    Quaternion rotation = IdentityRotation();
    Vector3 velocity{0.0F};
    Vector3 angularVelocity{0.0F};
    bool sleeping = false;
};

struct ControllerSettings {
    float radius = 0.5F;
    float height = 2.0F;
    Vector3 center{0.0F};
    float slopeLimit = 45.0F; // degrees
    float stepOffset = 0.3F;
    int layer = 0;
    std::uint64_t userValue = 0;
};

enum CollisionFlags : std::uint32_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

struct ControllerHit {
    ColliderId collider;
    std::uint64_t userValue = 0;
    BodyId body;
    Vector3 point{0.0F};
    Vector3 normal{0.0F};
    Vector3 moveDirection{0.0F};
    float moveLength = 0.0F;
};

struct ControllerMoveResult {
    std::uint32_t flags = CollisionNone;
    bool isGrounded = false;
    // Hits written to the caller's buffer; hits beyond its size are dropped.
    std::size_t hitCount = 0;
};

enum class TriggerPhase { Enter, Stay, Exit };

// One trigger contact of a fixed step. `trigger` is the trigger collider (the lower id when both are
// triggers); the caller delivers the event to both sides.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger;
    ColliderId other;
    std::uint64_t triggerUser = 0;
    std::uint64_t otherUser = 0;
};

} // namespace facility
