#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The brightness of the whole picture of the camera it sits on: the settings, the night-vision goggles, the
// networked player and the console set `brightness`, and every frame hands it to the camera's brightness pass
// as its intensity.
class ScreenBrightness final : public Behaviour {
    FACILITY_COMPONENT(ScreenBrightness)

    float brightness = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
};

} // namespace facility
