#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace facility {

// Bullet's broad phase keeps a tree of what was made or moved lately and a tree of what stands still, and on every
// step walks the first against both to find the pairs. Every pair of our world holds a body (see
// BulletPhysicsWorld::MayPair), yet after a level is built that walk meets each collider the build made with all
// around it, two steps long, only for the pair filter to turn every such pair down. This broad phase finds the
// pairs from the bodies instead: each step, every body meets what overlaps it among the lately made or moved, and a
// body that is itself among them also meets what stands still. That finds exactly the pairs Bullet's walk finds.
// The trees are built, moved and settled by Bullet as before, so rays, sweeps and contact tests visit colliders in
// the same order and pick the same one among equally near hits.
class BulletBroadphase final : public btDbvtBroadphase {
public:
    BulletBroadphase();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    void PairBodies();

    // The proxies of rigid bodies, in the order they entered.
    std::vector<btDbvtProxy*> bodies;
};

} // namespace facility
