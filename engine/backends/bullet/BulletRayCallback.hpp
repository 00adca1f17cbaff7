#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <vector>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// Collects a ray's hits: the nearest one, or the nearest on each collider when a list is given. Back faces
// are not hit, nor a collider that holds the ray's origin.
class BulletRayCallback final : public btCollisionWorld::RayResultCallback {
public:
    BulletRayCallback(const QueryFilter& queryFilter, const btVector3& rayFrom, const btVector3& rayTo,
                      std::vector<RaycastHit>* allHits);

    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    std::optional<RaycastHit> best;

private:
    const QueryFilter& filter;
    btVector3 from;
    btVector3 to;
    std::vector<RaycastHit>* all;
};

} // namespace facility
