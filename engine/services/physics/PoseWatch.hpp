#pragma once

#include <cstdint>

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

class Transform;

// Tells whether a transform's world pose may have changed since it was last taken: a write to the transform or
// to an ancestor below `stopAt` gives a newer change stamp. A collider riding on a body stops at the body's
// transform, since the body carries it there.
class PoseWatch {
public:
    [[nodiscard]] bool Changed(const Transform& transform, const Transform* stopAt = nullptr) const;
    void Mark(const Transform& transform, const Transform* stopAt = nullptr);
    // The next Changed() answers true.
    void Reset() { marked = false; }

    // Position, rotation and lossy scale in world space.
    [[nodiscard]] static PhysicsPose WorldPose(const Transform& transform);

private:
    std::uint64_t seen = 0;
    bool marked = false;
};

} // namespace facility
