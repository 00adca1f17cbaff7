#pragma once

namespace facility {

// The player's heartbeat (`Heartbeat`, on a child object of the player), as the disease timers drive it; found by
// type.
class HeartbeatSound {
public:
    virtual ~HeartbeatSound() = default;

    // The infection share (`infection`, 0 to about 1.2).
    virtual void SetInfection(float infection) = 0;
};

} // namespace facility
