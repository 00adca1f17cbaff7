#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The camera shake, on the shake node of the camera: each call adds to a shake that decays with its remaining
// duration; a permanent shake (`shakeWithOutTime`) runs beside it.
class ScreenShake final : public Behaviour {
    FACILITY_COMPONENT(ScreenShake)

    float shakeAmount = 0.0F;
    float shakeDuration = 0.0F;
    float shakePercentage = 0.0F;
    float startAmount = 0.0F;
    float startDuration = 0.0F;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5.0F;
    bool shakeWithOutTime = false;

    void VisitFields(FieldVisitor& fields) override;

    void ShakeCamera(float amount, float duration);

protected:
    void Update() override;

private:
    Routine Shake();
};

} // namespace facility
