/*
 * Keeps a number within a range, first in the component's own field and, once an element carries
 * the slider, in that element's UiSlider. Push installs the element's part and relays its changes
 * to the component's listeners, while value, Set and VisitFields turn to the element when it is
 * there. On the element's side, a press or drag becomes a value in SlideSliderElementTo, and
 * SetSliderElement limits it, moves the graphics and then notifies.
 */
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
    // The element holds the live value, so it is copied out before the visit, and whatever the
    // visitor leaves is set back without notifying.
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
    const UiElementId fill = ElementOf(fillRect, fillLink, ui);
    const UiElementId handle = ElementOf(handleRect, handleLink, ui);
    UiElement& shown = *ui.Find(target);
    // The component's value seeds the element on the first push only; later pushes keep the
    // element's value, which a drag may have changed.
    const bool first = !shown.slider;
    if (first) {
        shown.slider = UiSlider{};
        // Added once, with the slider itself, since a listener added on each push would repeat
        // every notification. The handle is tested at each call, so an event after the component
        // is gone does nothing.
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
    // std::clamp needs its bounds in order, so a reversed range such as 10 to 0 is sorted first.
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

namespace {

float SliderFraction(const UiSlider& slider)
{
    const float range = slider.maxValue - slider.minValue;
    // Reversed ranges work too: 7.5 in 10 to 0 is -2.5 / -10 = 0.25. An empty range gives 0
    // instead of dividing by zero.
    return range == 0.0F ? 0.0F : std::clamp((slider.value - slider.minValue) / range, 0.0F, 1.0F);
}

void UpdateSliderGraphics(UiSystem& ui, const UiSlider& slider)
{
    const float fraction = SliderFraction(slider);
    if (UiElement* fill = ui.Find(slider.fillRect)) {
        fill->rect.anchorMax.x = fraction;
    }
    if (UiElement* handle = ui.Find(slider.handleRect)) {
        // Both anchors move together, so the handle keeps its width, while the fill above moves
        // only its right anchor and stretches.
        handle->rect.anchorMin.x = fraction;
        handle->rect.anchorMax.x = fraction;
    }
}

} // namespace

void SetSliderElement(UiSystem& ui, UiElementId id, float value, bool notify)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->slider) {
        return;
    }
    UiSlider& slider = *element->slider;
    const float low = std::min(slider.minValue, slider.maxValue);
    const float high = std::max(slider.minValue, slider.maxValue);
    float clamped = std::clamp(value, low, high);
    if (slider.wholeNumbers) {
        clamped = std::round(clamped);
    }
    const bool changed = clamped != slider.value;
    slider.value = clamped;
    // Runs even when the value is unchanged, because a new range moves the fraction: 5 lies at 0.5
    // of 0 to 10 but at 0.25 of 0 to 20.
    UpdateSliderGraphics(ui, slider);
    if (changed && notify) {
        slider.onValueChanged.Invoke(clamped);
    }
}

void SlideSliderElementTo(UiSystem& ui, UiElementId id, const Vector2& position)
{
    const Rect rect = ui.ScreenRect(id);
    const UiSlider& slider = *ui.Find(id)->slider;
    // A press at x = 150 on a slider 200 pixels wide starting at 100 gives 0.25, which is 2.5 in a
    // range of 0 to 10. Without a width the result is minValue.
    const float fraction = rect.width > 0.0F ? std::clamp((position.x - rect.x) / rect.width, 0.0F, 1.0F) : 0.0F;
    SetSliderElement(ui, id, slider.minValue + fraction * (slider.maxValue - slider.minValue), true);
}

} // namespace facility::ui
