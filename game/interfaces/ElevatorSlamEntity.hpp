#pragma once

#include "engine/core/Math.hpp"

namespace facility {

// The VYR-096 entity as an elevator's slam event sees it. The entity implements it on its own object; the
// elevator finds every one in the scene.
class ElevatorSlamEntity {
public:
    virtual ~ElevatorSlamEntity() = default;

    // The entity has been angered (`angeredBool`).
    [[nodiscard]] virtual bool IsAngered() const = 0;
    // Its `angered` clip is set.
    [[nodiscard]] virtual bool HasAngeredClip() const = 0;
    // Stops its main sound source and warps its navigation agent to `spot`, where it waits outside the cabin.
    virtual void WaitAtElevator(const Vector3& spot) = 0;
};

} // namespace facility
