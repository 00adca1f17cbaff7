/*
 * Moves a slider to a new value in small timed steps instead of at once. SetValue and SetValueFast
 * start the same glide at different paces; a repeating call to updater then sets the slider and
 * stops itself at the end.
 */
#include "game/content/SlideGUI.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

namespace {

// A full glide takes a hundred steps: about 1 s at the normal pace, about 0.3 s at the fast one.
constexpr float stepFraction = 0.01F;
constexpr double stepSeconds = 0.01;
constexpr double fastStepSeconds = 0.003;

} // namespace

const ComponentType& SlideGUI::StaticType()
{
    static const ComponentType type = ComponentType::Define<SlideGUI>("SlideGUI").Method("updater", &SlideGUI::updater);
    return type;
}

void SlideGUI::VisitFields(FieldVisitor& fields)
{
    fields.Field("Slid", Slid);
    fields.Field("TempInt", TempInt);
    fields.Field("TargetInt", TargetInt);
    fields.Field("deltaT", deltaT);
}

void SlideGUI::Awake() { Slid = GetComponent<ui::Slider>(); }

void SlideGUI::SetValue(float value) { Glide(value, stepSeconds); }

void SlideGUI::SetValueFast(float value) { Glide(value, fastStepSeconds); }

void SlideGUI::updater()
{
    ui::Slider* slider = Slid.Get();
    if (slider == nullptr) {
        CancelInvoke();
        return;
    }
    deltaT += stepFraction;
    slider->SetValue(IntLerp(TempInt, TargetInt, deltaT));
    // A target outside the slider's range is never reached exactly; the glide ends with its last step.
    if (slider->value() == TargetInt || deltaT > 0.9999F) {
        TempInt = 0.0F;
        TargetInt = 0.0F;
        deltaT = 0.0F;
        CancelInvoke();
    }
}

// Adding 0.01F a hundred times need not give exactly 1, so the end counts from 0.9999 on and gives
// b unrounded.
float SlideGUI::IntLerp(float a, float b, float t) { return t > 0.9999F ? b : a + (b - a) * t; }

float SlideGUI::Current() const
{
    ui::Slider* slider = Slid.Get();
    return slider != nullptr ? slider->value() : 0.0F;
}

void SlideGUI::Glide(float value, double step)
{
    // Ends a glide still under way, or two timers would both advance deltaT; the new one starts
    // from where the bar stands.
    CancelInvoke();
    TempInt = Current();
    TargetInt = value;
    deltaT = 0.0F;
    InvokeRepeating("updater", step, step);
}

} // namespace facility
