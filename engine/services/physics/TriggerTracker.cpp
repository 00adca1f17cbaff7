/*
 * Finds what changed between two fixed steps by walking both sorted pair lists side by side. The
 * list of the step just handled is kept for the next comparison, and the events stay readable
 * until the next Update replaces them.
 */
#include "engine/services/physics/TriggerTracker.hpp"

#include <algorithm>
#include <tuple>

namespace facility {

namespace {

auto Key(const TriggerOverlap& overlap) { return std::tie(overlap.trigger, overlap.other); }

bool Before(const TriggerOverlap& a, const TriggerOverlap& b) { return Key(a) < Key(b); }

bool Same(const TriggerOverlap& a, const TriggerOverlap& b) { return Key(a) == Key(b); }

} // namespace

void TriggerTracker::Update(std::vector<TriggerOverlap> overlaps)
{
    // The walk needs both lists sorted and free of duplicates: a second copy of a pair would come
    // out as an extra enter.
    std::sort(overlaps.begin(), overlaps.end(), Before);
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end(), Same), overlaps.end());
    events.clear();
    auto old = previous.begin();
    auto now = overlaps.begin();
    // With (1,5) and (2,3) before and (2,3) and (2,4) now, this gives exit, stay and enter, in
    // that order.
    while (old != previous.end() || now != overlaps.end()) {
        if (now == overlaps.end() || (old != previous.end() && Before(*old, *now))) {
            Emit(TriggerPhase::Exit, *old++);
        } else if (old == previous.end() || Before(*now, *old)) {
            Emit(TriggerPhase::Enter, *now++);
        } else {
            Emit(TriggerPhase::Stay, *now++);
            ++old;
        }
    }
    previous = std::move(overlaps);
}

void TriggerTracker::Forget(ColliderId collider)
{
    // Erasing keeps the order of the rest, so the list stays sorted for the next walk.
    std::erase_if(previous, [collider](const TriggerOverlap& overlap) {
        return overlap.trigger == collider || overlap.other == collider;
    });
}

void TriggerTracker::Emit(TriggerPhase phase, const TriggerOverlap& overlap)
{
    events.push_back({phase, overlap.trigger, overlap.other, overlap.triggerUser, overlap.otherUser});
}

} // namespace facility
