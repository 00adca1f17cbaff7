#include "game/content/SlideGUI.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

namespace {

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

void SlideGUI::SetValue(float value) { Glide(value, stepSeconds); }

void SlideGUI::SetValueFast(float value) { Glide(value, fastStepSeconds); }

void SlideGUI::updater()
{
    deltaT += stepFraction;
    Slid = IntLerp(TempInt, TargetInt, deltaT);
    if (Slid == TargetInt) {
        TempInt = 0.0F;
        TargetInt = 0.0F;
        deltaT = 0.0F;
        CancelInvoke();
    }
}

float SlideGUI::IntLerp(float a, float b, float t) { return t > 0.9999F ? b : a + (b - a) * t; }

void SlideGUI::Glide(float value, double step)
{
    CancelInvoke();
    TempInt = Slid;
    TargetInt = value;
    deltaT = 0.0F;
    InvokeRepeating("updater", step, step);
}

} // namespace facility
