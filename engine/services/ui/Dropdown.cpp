#include "engine/services/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& Dropdown::StaticType()
{
    static const ComponentType type = ComponentType::Define<Dropdown>("Dropdown");
    return type;
}

void Dropdown::VisitFields(FieldVisitor& fields)
{
    fields.Field("interactable", interactable);
    fields.Field("options", options);
    const bool shown = Shown() != nullptr && Shown()->dropdown;
    if (shown) {
        currentValue = Shown()->dropdown->value;
    }
    fields.Field("value", currentValue);
    if (shown) {
        Set(currentValue, false);
    }
    fields.Field("captionText", captionText);
}

void Dropdown::Push(UiSystem& ui, UiElementId target)
{
    const UiElementId caption = ElementOf(captionText);
    UiElement& shown = *ui.Find(target);
    const bool first = !shown.dropdown;
    if (first) {
        shown.dropdown = UiDropdown{};
        shown.dropdown->onValueChanged.AddListener([self = Handle<Dropdown>(this)](int value) {
            if (self) {
                self->onValueChanged.Invoke(value);
            }
        });
    }
    UiDropdown& dropdown = *shown.dropdown;
    dropdown.interactable = interactable && enabled();
    dropdown.options = options;
    dropdown.captionText = caption;
    // Shows the caption, and keeps the choice inside options changed in code.
    ui.SetDropdownValue(target, first ? currentValue : dropdown.value, false);
}

int Dropdown::value()
{
    const UiElement* shown = Installed();
    return shown != nullptr ? shown->dropdown->value : currentValue;
}

void Dropdown::Set(int value, bool notify)
{
    if (Installed() != nullptr) {
        Interface()->SetDropdownValue(rectTransform().Element(), value, notify);
        return;
    }
    const int clamped = std::clamp(value, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    const bool changed = clamped != currentValue;
    currentValue = clamped;
    if (changed && notify) {
        onValueChanged.Invoke(clamped);
    }
}

} // namespace facility::ui
