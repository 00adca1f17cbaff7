#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <span>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// Keeps the nearest hit of a swept sphere, passing over what the sphere already overlapped where it started.
class BulletSweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    BulletSweepCallback(const QueryFilter& queryFilter, std::span<const ColliderId> overlappedAtStart);

    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    std::optional<RaycastHit> best;

private:
    const QueryFilter& filter;
    std::span<const ColliderId> startInside;
};

} // namespace facility
