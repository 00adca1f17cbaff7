#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/Routine.hpp"

namespace facility {

class Animation;

// The first seconds of the intro, on its camera-motion object: a white flash, the light and the intro music,
// and once the wake-up animation has played, the player's controls, the HUD and the first intro line.
class WakeUp final : public Behaviour {
    FACILITY_COMPONENT(WakeUp)

    static constexpr float IntroFarClip = 150.0F;
    static constexpr double LightDelay = 0.1;

    // The hub's on-screen input layer, hidden until the player is awake.
    Handle<GameObject> Input;
    Handle<Animation> WakeUpAnim;
    // The wake-up animation's clip: its length is how long the player lies still.
    std::string clip;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;

private:
    Routine Wake();
    void LightsOn();
    void GiveControl();
    [[nodiscard]] double AnimationLength();
};

} // namespace facility
