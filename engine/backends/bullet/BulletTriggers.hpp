#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <vector>

#include "engine/backends/bullet/BulletWorldObjects.hpp"
#include "engine/services/physics/TriggerTracker.hpp"

namespace facility {

// The trigger contacts of a Bullet world: on every step, what touches each trigger that is in the world,
// turned into enter, stay and exit events.
class BulletTriggers {
public:
    // Whether a trigger and another collider that touches it make a pair that reports.
    using PairRule = std::function<bool(const BulletCollider& trigger, const BulletCollider& other)>;

    // Tests only the colliders it was told may be triggers, not every collider of the world. Since a pair reports
    // only when one side moves (a body or a controller), a trigger that does not move is tested against `movers`
    // alone, the colliders of bodies and controllers, instead of against everything around it.
    void Update(btCollisionWorld& world, const BulletColliderTable& colliders, const PairRule& reports,
                std::span<const ColliderId> movers);
    // The collider is a trigger, or may become one; it is looked at on every step until it is gone.
    void Watch(ColliderId collider) { candidates.insert(collider.value); }
    // A collider that left the world sends no exit.
    void Forget(ColliderId collider) { tracker.Forget(collider); }
    [[nodiscard]] std::span<const TriggerEvent> Events() const { return tracker.Events(); }

private:
    // What touches a trigger that does not move: only the movers in the world whose bounds meet its own are
    // tested.
    static void TouchingMovers(btCollisionWorld& world, BulletCollider& trigger, const PairRule& reports,
                               std::span<BulletCollider* const> moving, std::vector<ColliderId>& touched);

    TriggerTracker tracker;
    std::set<std::uint64_t> candidates;
};

} // namespace facility
