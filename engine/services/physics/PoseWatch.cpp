/*
 * Reduces a transform and its ancestors to one number, the newest change stamp among them, and
 * compares it with the number kept by the last mark, so no pose is stored or compared.
 */
#include "engine/services/physics/PoseWatch.hpp"

#include <algorithm>

#include "engine/scene/Transform.hpp"

namespace facility {

namespace {

std::uint64_t ChainStamp(const Transform& transform, const Transform* stopAt)
{
    // Stamps 4, 9 and 6 up the chain give 9; the stamp of `stopAt` itself is left out.
    std::uint64_t latest = 0;
    for (const Transform* at = &transform; at != nullptr && at != stopAt; at = at->parent()) {
        latest = std::max(latest, at->changeStamp());
    }
    return latest;
}

} // namespace

bool PoseWatch::Changed(const Transform& transform, const Transform* stopAt) const
{
    return !marked || ChainStamp(transform, stopAt) != seen;
}

void PoseWatch::Mark(const Transform& transform, const Transform* stopAt)
{
    seen = ChainStamp(transform, stopAt);
    marked = true;
}

PhysicsPose PoseWatch::WorldPose(const Transform& transform)
{
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

} // namespace facility
