/*
 * Rebuilds the full list of trigger contacts on each step and gives it to the tracker, which
 * derives the events from it. A trigger listed among the movers is tested against the whole world;
 * another is tested only against movers whose bounds meet its own. Both ways apply the caller's
 * pair rule and fill the same reused list of touched ids.
 */
#include "engine/backends/bullet/BulletTriggers.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/backends/bullet/BulletTouchCallback.hpp"

namespace facility {

namespace {

// The movers that are in the world, each looked up once per step.
std::vector<BulletCollider*> MoversInWorld(const BulletColliderTable& colliders, std::span<const ColliderId> movers)
{
    std::vector<BulletCollider*> inWorld;
    inWorld.reserve(movers.size());
    for (const ColliderId moverId : movers) {
        const auto found = colliders.find(moverId.value);
        // TouchingMovers reads bounds through the broadphase handle, so a mover without one must
        // be left out.
        if (found != colliders.end() && found->second->inWorld &&
            found->second->object.getBroadphaseHandle() != nullptr) {
            inWorld.push_back(found->second.get());
        }
    }
    return inWorld;
}

} // namespace

void BulletTriggers::Update(btCollisionWorld& world, const BulletColliderTable& colliders, const PairRule& reports,
                            std::span<const ColliderId> movers)
{
    const std::vector<BulletCollider*> moving = MoversInWorld(colliders, movers);
    std::vector<TriggerOverlap> overlaps;
    std::vector<ColliderId> touched;
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
        const auto found = colliders.find(*candidate);
        if (found == colliders.end()) {
            // Ids of destroyed colliders are cleared out here; `erase` returns the next iterator,
            // so the loop does not step again.
            candidate = candidates.erase(candidate);
            continue;
        }
        // Stepping now keeps the `continue` below from looking at the same candidate forever.
        ++candidate;
        const std::unique_ptr<BulletCollider>& trigger = found->second;
        // The id stays a candidate, because the collider may become a trigger or return to the
        // world later.
        if (!trigger->desc.isTrigger || !trigger->inWorld) {
            continue;
        }
        touched.clear();
        const BulletCollider& self = *trigger;
        // A moving trigger can also run into colliders that stand still, which the list of movers
        // would miss.
        if (std::find(movers.begin(), movers.end(), self.id) == movers.end()) {
            TouchingMovers(world, *trigger, reports, moving, touched);
        } else {
            const auto accept = [&reports, &self](const BulletCollider& other) { return reports(self, other); };
            BulletTouchCallback<decltype(accept)> callback(self.object, accept, touched);
            world.contactTest(&trigger->object, callback);
        }
        for (const ColliderId otherId : touched) {
            // `at` throws for an unknown id, so each touched collider must still be in the table.
            overlaps.push_back({self.id, otherId, self.desc.userValue, colliders.at(otherId.value)->desc.userValue});
        }
    }
    // Handed over even when empty, so that contacts which have ended can be noticed.
    tracker.Update(std::move(overlaps));
}

void BulletTriggers::TouchingMovers(btCollisionWorld& world, BulletCollider& trigger, const PairRule& reports,
                                    std::span<BulletCollider* const> moving, std::vector<ColliderId>& touched)
{
    btVector3 triggerMin;
    btVector3 triggerMax;
    // Worked out from the current transform, while a mover's bounds are those last stored in the
    // broadphase.
    trigger.object.getCollisionShape()->getAabb(trigger.object.getWorldTransform(), triggerMin, triggerMax);
    const auto acceptAll = [](const BulletCollider& /*other*/) { return true; };
    // The predicate can accept everything because the pair rule is applied in the loop, before
    // contactPairTest.
    BulletTouchCallback<decltype(acceptAll)> callback(trigger.object, acceptAll, touched);
    for (BulletCollider* mover : moving) {
        const btBroadphaseProxy* proxy = mover->object.getBroadphaseHandle();
        // The cheap bounds test comes first and spares most distant pairs the rule call and the
        // exact shape test.
        if (!TestAabbAgainstAabb2(triggerMin, triggerMax, proxy->m_aabbMin, proxy->m_aabbMax) ||
            !reports(trigger, *mover)) {
            continue;
        }
        world.contactPairTest(&trigger.object, &mover->object, callback);
    }
}

} // namespace facility
