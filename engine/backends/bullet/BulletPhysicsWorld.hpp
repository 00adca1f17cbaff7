#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backends/bullet/BulletBroadphase.hpp"
#include "engine/backends/bullet/BulletQueries.hpp"
#include "engine/backends/bullet/BulletTriggers.hpp"
#include "engine/backends/bullet/BulletWorldObjects.hpp"
#include "engine/services/physics/PhysicsWorld.hpp"

namespace facility {

// Colliders are Bullet collision objects of their own and answer every query and trigger test; a body is a
// Bullet rigid body whose compound shape holds its solid colliders and does the dynamics, and its colliders
// follow it after each step. Static colliders and controllers collide with bodies; nothing else pairs.
class BulletPhysicsWorld final : public PhysicsWorld {
public:
    BulletPhysicsWorld();
    ~BulletPhysicsWorld() override;
    BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
    BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

    Result<PhysicsMeshId> CreateMesh(const PhysicsMeshData& data) override;
    void DestroyMesh(PhysicsMeshId mesh) override;

    ColliderId CreateCollider(const ColliderDesc& desc) override;
    void DestroyCollider(ColliderId collider) override;
    void SetColliderShape(ColliderId collider, const ColliderShapeDesc& shape) override;
    void SetColliderPose(ColliderId collider, const PhysicsPose& pose) override;
    void SetColliderEnabled(ColliderId collider, bool enabled) override;
    void SetColliderTrigger(ColliderId collider, bool isTrigger) override;
    void SetColliderLayer(ColliderId collider, int layer) override;
    void AttachCollider(ColliderId collider, BodyId body) override;
    [[nodiscard]] PhysicsBounds ColliderBounds(ColliderId collider) const override;

    void SetLayerCollision(int layerA, int layerB, bool collide) override;
    [[nodiscard]] bool LayersCollide(int layerA, int layerB) const override;
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore) override;

    BodyId CreateBody(const BodySettings& settings, const PhysicsPose& pose) override;
    void DestroyBody(BodyId body) override;
    void SetBodySettings(BodyId body, const BodySettings& settings) override;
    void SetBodyPose(BodyId body, const Vector3& position, const Quaternion& rotation) override;
    void SetBodyVelocity(BodyId body, const Vector3& velocity) override;
    void AddImpulseAtPosition(BodyId body, const Vector3& impulse, const Vector3& point) override;
    void SleepBody(BodyId body) override;
    void WakeBody(BodyId body) override;
    [[nodiscard]] BodyState GetBodyState(BodyId body) const override;

    ControllerId CreateController(const ControllerSettings& settings, const Vector3& position) override;
    void DestroyController(ControllerId controller) override;
    void SetControllerSettings(ControllerId controller, const ControllerSettings& settings) override;
    void SetControllerEnabled(ControllerId controller, bool enabled) override;
    void SetControllerPosition(ControllerId controller, const Vector3& position) override;
    [[nodiscard]] Vector3 ControllerPosition(ControllerId controller) const override;
    [[nodiscard]] bool ControllerGrounded(ControllerId controller) const override;
    [[nodiscard]] ColliderId ControllerCollider(ControllerId controller) const override;
    ControllerMoveResult Move(ControllerId controller, const Vector3& motion, std::span<ControllerHit> hits) override;

    [[nodiscard]] std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                    const QueryFilter& filter) const override;
    std::size_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, std::span<RaycastHit> hits) const override;
    [[nodiscard]] std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to,
                                                     const QueryFilter& filter) const override;
    [[nodiscard]] std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                       float maxDistance, const QueryFilter& filter) const override;
    std::size_t OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                           const QueryFilter& filter, std::span<ColliderId> colliders) const override;
    std::size_t OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                              std::span<ColliderId> colliders) const override;

    void SetGravity(const Vector3& gravity) override;
    void Step(float deltaTime) override;
    [[nodiscard]] std::span<const TriggerEvent> TriggerEvents() const override { return triggers.Events(); }

    // For Bullet's pair callbacks: may these two objects ever touch (fixed by what they are), and do they now.
    [[nodiscard]] static bool MayPair(const btCollisionObject& a, const btCollisionObject& b);
    [[nodiscard]] bool PairCollides(const btCollisionObject& a, const btCollisionObject& b) const;

private:
    using Mesh = BulletMesh;
    using Collider = BulletCollider;
    using Body = BulletBody;
    struct Controller;

    Collider* Find(ColliderId id) const;
    Body* Find(BodyId id) const;
    Controller* Find(ControllerId id) const;
    ColliderId AddCollider(const ColliderDesc& desc, ControllerId controller);
    void BuildShape(Collider& collider);
    void PlaceCollider(Collider& collider);
    void Insert(Collider& collider);
    void Remove(Collider& collider);
    void Reinsert(Collider& collider);
    void RebuildBody(Body& body);
    void FollowBody(const Body& body);
    void Detach(Collider& collider);
    [[nodiscard]] bool Ignored(ColliderId a, ColliderId b) const;
    [[nodiscard]] bool SolidPair(const Collider& a, const Collider& b) const;
    [[nodiscard]] bool HasMover(const Collider& collider) const;
    [[nodiscard]] bool ReportsTrigger(const Collider& trigger, const Collider& other) const;

    std::unordered_map<std::uint64_t, std::shared_ptr<Mesh>> meshes;
    BulletColliderTable colliders;
    std::unordered_map<std::uint64_t, std::unique_ptr<Body>> bodies;
    std::unordered_map<std::uint64_t, std::unique_ptr<Controller>> controllers;
    std::uint64_t nextId = 1;
    std::array<LayerMask, LayerCount> layerMasks;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;
    btVector3 gravity{0.0F, -9.81F, 0.0F};
    BulletTriggers triggers;

    // Declared last: the queries go first, then the world, while everything they refer to still exists.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<BulletBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    BulletQueries queries;
};

} // namespace facility
