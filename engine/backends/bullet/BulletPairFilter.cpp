/*
 * Lets the broad phase keep a pair only if the physics world's static MayPair rule accepts both
 * proxies' objects.
 */
#include "engine/backends/bullet/BulletPairFilter.hpp"

#include "engine/backends/bullet/BulletPhysicsWorld.hpp"
#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

bool BulletPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    return BulletPhysicsWorld::MayPair(ClientObject(a), ClientObject(b));
}

} // namespace facility
