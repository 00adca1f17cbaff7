#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The frame-rate counter of the HUD, which the settings and the console switch (`Settings.FPSCounter`): the
// interface text on its object shows how many frames a second of real time has drawn, "50 FPS", renewed twice a
// second; it counts on while the game is paused.
class FrameRateCounter final : public Behaviour {
    FACILITY_COMPONENT(FrameRateCounter)

    static constexpr double RenewSeconds = 0.5;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(int framesPerSecond);

    int frames = 0;
    double seconds = 0.0;
};

} // namespace facility
