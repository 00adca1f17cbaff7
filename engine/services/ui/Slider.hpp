#pragma once

#include "engine/services/ui/UiListeners.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A value between a minimum and a maximum, set by dragging along the slider; the fill stretches from the left
// edge to the value and the handle sits at it.
class Slider final : public Widget {
    FACILITY_COMPONENT(Slider)

    bool interactable = true;
    float minValue = 0.0F;
    float maxValue = 1.0F;
    bool wholeNumbers = false;
    Handle<GameObject> fillRect;
    Handle<GameObject> handleRect;
    Listeners<float> onValueChanged{"Slider", "onValueChanged"};

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    [[nodiscard]] float value();
    // Clamped to the range (and rounded with wholeNumbers); tells the listeners when the value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

private:
    void Set(float value, bool notify);

    float currentValue = 0.0F; // until the interface holds the value
    ElementLink fillLink;
    ElementLink handleLink;
};

// What a slider element does when set: the value is clamped to the range (and rounded with whole numbers), the
// fill stretches to it and the handle sits at it, and the listeners hear of a change unless the set is silent.
void SetSliderElement(UiSystem& ui, UiElementId id, float value, bool notify);
// A press or drag at a screen point sets the value under it, along the slider's width.
void SlideSliderElementTo(UiSystem& ui, UiElementId id, const Vector2& position);

} // namespace facility::ui
