#pragma once

#include <vector>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

// One overlap of a trigger with another collider during a fixed step.
struct TriggerOverlap {
    ColliderId trigger;
    ColliderId other;
    std::uint64_t triggerUser = 0;
    std::uint64_t otherUser = 0;
};

// Turns the overlap sets of consecutive fixed steps into enter, stay and exit events, in pair order.
// A collider that is disabled or destroyed is forgotten: its pairs end without an exit, and a later overlap is a
// fresh enter.
class TriggerTracker {
public:
    void Update(std::vector<TriggerOverlap> overlaps);
    void Forget(ColliderId collider);
    [[nodiscard]] std::span<const TriggerEvent> Events() const { return events; }

private:
    void Emit(TriggerPhase phase, const TriggerOverlap& overlap);

    std::vector<TriggerOverlap> previous;
    std::vector<TriggerEvent> events;
};

} // namespace facility
