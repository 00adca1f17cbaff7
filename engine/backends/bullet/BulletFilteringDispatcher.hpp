#pragma once

#include <btBulletDynamicsCommon.h>

namespace facility {

class BulletPhysicsWorld;

// Layers, pair rules and enabled flags are checked on every step, so changes apply at once.
class BulletFilteringDispatcher final : public btCollisionDispatcher {
public:
    BulletFilteringDispatcher(btCollisionConfiguration* configuration, const BulletPhysicsWorld& owner);

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const BulletPhysicsWorld& world;
};

} // namespace facility
