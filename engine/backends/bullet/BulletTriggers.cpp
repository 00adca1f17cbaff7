#include "engine/backends/bullet/BulletTriggers.hpp"

#include <utility>
#include <vector>

#include "engine/backends/bullet/BulletTouchCallback.hpp"

namespace facility {

void BulletTriggers::Update(btCollisionWorld& world, const BulletColliderTable& colliders, const PairRule& reports)
{
    std::vector<TriggerOverlap> overlaps;
    std::vector<ColliderId> touched;
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
        const auto found = colliders.find(*candidate);
        if (found == colliders.end()) {
            candidate = candidates.erase(candidate);
            continue;
        }
        ++candidate;
        const std::unique_ptr<BulletCollider>& trigger = found->second;
        if (!trigger->desc.isTrigger || !trigger->inWorld) {
            continue;
        }
        touched.clear();
        const BulletCollider& self = *trigger;
        const auto accept = [&reports, &self](const BulletCollider& other) { return reports(self, other); };
        BulletTouchCallback<decltype(accept)> callback(self.object, accept, touched);
        world.contactTest(&trigger->object, callback);
        for (const ColliderId otherId : touched) {
            overlaps.push_back({self.id, otherId, self.desc.userValue, colliders.at(otherId.value)->desc.userValue});
        }
    }
    tracker.Update(std::move(overlaps));
}

} // namespace facility
