#pragma once

#include <btBulletDynamicsCommon.h>

namespace facility {

// The broadphase's test: only pairs that may ever touch, by what the two objects are, reach the dispatcher.
class BulletPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

} // namespace facility
