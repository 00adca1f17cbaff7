#include "engine/backends/bullet/BulletBroadphase.hpp"

#include <algorithm>

#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

namespace {

// Offers the pair cache every proxy a body's bounds meet, as Bullet's own tree walk does.
class PairsOfBody final : public btDbvt::ICollide {
public:
    PairsOfBody(btDbvtBroadphase& broadphase, btDbvtProxy& bodyProxy) : owner(broadphase), body(bodyProxy) {}

    void Process(const btDbvtNode* leaf) override
    {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != &body) {
            owner.m_paircache->addOverlappingPair(&body, other);
            ++owner.m_newpairs;
        }
    }

private:
    btDbvtBroadphase& owner;
    btDbvtProxy& body;
};

} // namespace

BulletBroadphase::BulletBroadphase()
{
    // Pairs are only wanted by the dynamics, so they are found once per step, not on every insert and move.
    m_deferedcollide = true;
}

btBroadphaseProxy* BulletBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                 btDispatcher* dispatcher)
{
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    if (AsBody(*static_cast<const btCollisionObject*>(userPtr)) != nullptr) {
        bodies.push_back(static_cast<btDbvtProxy*>(proxy));
    }
    return proxy;
}

void BulletBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    std::erase(bodies, static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void BulletBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // Bullet's step without its walk: it optimises the trees, settles what stood still for two steps and drops
    // pairs whose bounds parted. Bullet walks only when told that pairs wait for the step.
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_deferedcollide = true;
    PairBodies();
}

void BulletBroadphase::PairBodies()
{
    btDbvt& moving = m_sets[DYNAMIC_SET];
    btDbvt& still = m_sets[FIXED_SET];
    for (btDbvtProxy* body : bodies) {
        PairsOfBody pairs(*this, *body);
        const btDbvtVolume& bounds = body->leaf->volume;
        moving.collideTV(moving.m_root, bounds, pairs);
        if (body->stage != STAGECOUNT) {
            still.collideTV(still.m_root, bounds, pairs);
        }
    }
}

} // namespace facility
