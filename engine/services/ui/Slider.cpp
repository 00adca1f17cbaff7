#include "engine/services/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& Slider::StaticType()
{
    static const ComponentType type = ComponentType::Define<Slider>("Slider");
    return type;
}

void Slider::VisitFields(FieldVisitor& fields)
{
    fields.Field("interactable", interactable);
    fields.Field("minValue", minValue);
    fields.Field("maxValue", maxValue);
    fields.Field("wholeNumbers", wholeNumbers);
    const bool shown = Shown() != nullptr && Shown()->slider;
    if (shown) {
        currentValue = Shown()->slider->value;
    }
    fields.Field("value", currentValue);
    if (shown) {
        Set(currentValue, false);
    }
    fields.Field("fillRect", fillRect);
    fields.Field("handleRect", handleRect);
}

void Slider::Push(UiSystem& ui, UiElementId target)
{
    const UiElementId fill = ElementOf(fillRect);
    const UiElementId handle = ElementOf(handleRect);
    UiElement& shown = *ui.Find(target);
    const bool first = !shown.slider;
    if (first) {
        shown.slider = UiSlider{};
        shown.slider->onValueChanged.AddListener([self = Handle<Slider>(this)](float value) {
            if (self) {
                self->onValueChanged.Invoke(value);
            }
        });
    }
    UiSlider& slider = *shown.slider;
    slider.interactable = interactable && enabled();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.wholeNumbers = wholeNumbers;
    slider.fillRect = fill;
    slider.handleRect = handle;
    // Places the fill and the handle, and keeps the value inside a range changed in code.
    ui.SetSliderValue(target, first ? currentValue : slider.value, false);
}

float Slider::value()
{
    const UiElement* shown = Installed();
    return shown != nullptr ? shown->slider->value : currentValue;
}

void Slider::Set(float value, bool notify)
{
    if (Installed() != nullptr) {
        Interface()->SetSliderValue(rectTransform().Element(), value, notify);
        return;
    }
    float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    const bool changed = clamped != currentValue;
    currentValue = clamped;
    if (changed && notify) {
        onValueChanged.Invoke(clamped);
    }
}

} // namespace facility::ui
