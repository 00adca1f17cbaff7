#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The eased slider of the progress bars: SetValue glides the bar to a value in hundredths, one step every
// 0.01 s (every 0.003 s for SetValueFast), and the glide ends on the value itself. Until the interface widgets
// arrive, `Slid` is the slider's value.
class SlideGUI final : public Behaviour {
    FACILITY_COMPONENT(SlideGUI)

    float Slid = 0.0F;
    // The value when the glide started, the value to reach and how far the glide has come (0 to 1).
    float TempInt = 0.0F;
    float TargetInt = 0.0F;
    float deltaT = 0.0F;

    void VisitFields(FieldVisitor& fields) override;

    void SetValue(float value);
    void SetValueFast(float value);
    // One step of the glide.
    void updater();
    // b once t is past 0.9999, else a + (b - a) * t.
    static float IntLerp(float a, float b, float t);

private:
    void Glide(float value, double step);
};

} // namespace facility
