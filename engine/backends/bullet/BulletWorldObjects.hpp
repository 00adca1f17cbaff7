#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// Small convex margins keep shapes true to size (Bullet's default of 0.04 rounds every box visibly).
inline constexpr float bulletConvexMargin = 0.001F;
inline constexpr float bulletSmallestExtent = 0.002F;

inline btVector3 BulletAbs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

inline btVector3 AtLeastSmallest(btVector3 halfExtents)
{
    halfExtents.setMax(btVector3(bulletSmallestExtent, bulletSmallestExtent, bulletSmallestExtent));
    return halfExtents;
}

// A static triangle mesh that mesh colliders share.
struct BulletMesh {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // The first triangle of each sub-mesh.
    std::vector<int> subMeshStarts;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    [[nodiscard]] int SubMeshOf(int triangle) const
    {
        const auto after = std::upper_bound(subMeshStarts.begin(), subMeshStarts.end(), triangle);
        return static_cast<int>(after - subMeshStarts.begin()) - 1;
    }
};

// A collider: a Bullet collision object of its own, whatever body or controller it belongs to.
struct BulletCollider {
    ColliderId id;
    ColliderDesc desc;
    ControllerId controller;
    BodyId body;
    btTransform localToBody = btTransform::getIdentity();
    bool inWorld = false;
    std::shared_ptr<BulletMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

// A rigid body: its compound shape holds the solid colliders attached to it.
struct BulletBody {
    BodyId id;
    BodySettings settings;
    std::vector<ColliderId> colliders;
    bool inWorld = false;
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> rigid;
};

using BulletColliderTable = std::unordered_map<std::uint64_t, std::unique_ptr<BulletCollider>>;

// Which of ours a Bullet object is, kept in its user index; its user pointer points at it.
enum BulletObjectKind : int { BulletKindCollider = 1, BulletKindBody = 2 };

inline const BulletCollider* AsCollider(const btCollisionObject& object)
{
    return object.getUserIndex() == BulletKindCollider ? static_cast<const BulletCollider*>(object.getUserPointer())
                                                       : nullptr;
}

inline const BulletBody* AsBody(const btCollisionObject& object)
{
    return object.getUserIndex() == BulletKindBody ? static_cast<const BulletBody*>(object.getUserPointer()) : nullptr;
}

inline const btCollisionObject& ClientObject(const btBroadphaseProxy* proxy)
{
    return *static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

inline bool Contains(std::span<const ColliderId> ids, ColliderId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace facility
