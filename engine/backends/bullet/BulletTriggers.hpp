#pragma once

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <span>

#include "engine/backends/bullet/BulletWorldObjects.hpp"
#include "engine/services/physics/TriggerTracker.hpp"

namespace facility {

// The trigger contacts of a Bullet world: on every step, what touches each trigger that is in the world,
// turned into enter, stay and exit events.
class BulletTriggers {
public:
    // Whether a trigger and another collider that touches it make a pair that reports.
    using PairRule = std::function<bool(const BulletCollider& trigger, const BulletCollider& other)>;

    void Update(btCollisionWorld& world, const BulletColliderTable& colliders, const PairRule& reports);
    // A collider that left the world sends no exit.
    void Forget(ColliderId collider) { tracker.Forget(collider); }
    [[nodiscard]] std::span<const TriggerEvent> Events() const { return tracker.Events(); }

private:
    TriggerTracker tracker;
};

} // namespace facility
