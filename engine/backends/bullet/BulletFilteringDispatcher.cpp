/*
 * Decides for each pair of objects whether Bullet should collide them: Bullet's own check comes
 * first, and the physics world's PairCollides is asked only if that passes.
 */
#include "engine/backends/bullet/BulletFilteringDispatcher.hpp"

#include "engine/backends/bullet/BulletPhysicsWorld.hpp"

namespace facility {

BulletFilteringDispatcher::BulletFilteringDispatcher(btCollisionConfiguration* configuration,
                                                     const BulletPhysicsWorld& owner)
    : btCollisionDispatcher(configuration), world(owner)
{}

bool BulletFilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b)
{
    return btCollisionDispatcher::needsCollision(a, b) && world.PairCollides(*a, *b);
}

} // namespace facility
