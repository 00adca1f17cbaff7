#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/Slider.hpp"

namespace facility {

// The eased slider of the progress bars: SetValue glides the bar to a value in hundredths, one step every
// 0.01 s (every 0.003 s for SetValueFast), and the glide ends on the value itself. `Slid` is the slider on the
// same object; without one the component does nothing.
class SlideGUI final : public Behaviour {
    FACILITY_COMPONENT(SlideGUI)

    Handle<ui::Slider> Slid;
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

protected:
    void Awake() override;

private:
    [[nodiscard]] float Current() const;
    void Glide(float value, double step);
};

} // namespace facility
