#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The 3D menu's camera sways from side to side: its yaw is -45 * cos(pi * t / 8) degrees, t being the seconds
// since the game started, so it swings between -45 and +45 degrees once every 16 s. Pitch and roll stay.
class MainMenuCamera final : public Behaviour {
    FACILITY_COMPONENT(MainMenuCamera)

    [[nodiscard]] static float Yaw(double secondsSinceStart);

protected:
    void Update() override;
};

} // namespace facility
