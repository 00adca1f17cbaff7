/*
 * Gathers collider ids from Bullet's contact tests into a list owned by the caller. In a
 * world-wide contactTest, needsCollision screens objects first; contactPairTest skips that step,
 * so its caller must screen the pair and pass only colliders.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/backends/bullet/BulletWorldObjects.hpp"

namespace facility {

// Collects the colliders that touch a probe object, with a predicate deciding which colliders are tested at all.
template <typename Accept>
class BulletTouchCallback final : public btCollisionWorld::ContactResultCallback {
public:
    BulletTouchCallback(const btCollisionObject& probeObject, Accept accepts, std::vector<ColliderId>& found)
        : probe(probeObject), accept(accepts), touched(found)
    {}

    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject& object = ClientObject(proxy);
        return &object != &probe && AsCollider(object) != nullptr && accept(*AsCollider(object));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        // Bullet can report points across a small gap. A distance of 0.01 is no touch, while 0 or
        // a negative depth is.
        if (point.getDistance() > 0.0F) {
            return 0;
        }
        // The probe may come as either side of the pair.
        const btCollisionObject* other =
            a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
        const ColliderId id = AsCollider(*other)->id;
        // One pair can yield several points in a row. Only the last id is compared, so A, A, B, A
        // is stored as A, B, A.
        if (touched.empty() || touched.back() != id) {
            touched.push_back(id);
        }
        return 0;
    }

private:
    // The probe and the list are held by reference and must outlive the callback.
    const btCollisionObject& probe;
    Accept accept;
    std::vector<ColliderId>& touched;
};

} // namespace facility
