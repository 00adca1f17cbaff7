/*
 * Keeps an on/off state in the component's own field until an element carries the toggle, and in
 * that element's UiToggle from then on. Push installs the element's part, relays its changes to
 * the component's listeners and brings the check mark in line. Reads and sets on the component go
 * to the element once it is installed.
 */
#include "engine/services/ui/Toggle.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& Toggle::StaticType()
{
    static const ComponentType type = ComponentType::Define<Toggle>("Toggle");
    return type;
}

void Toggle::VisitFields(FieldVisitor& fields)
{
    const bool shown = Shown() != nullptr && Shown()->toggle;
    // Takes the live state from the element before the visit; the visited state goes back
    // silently, so loading or saving fires no listeners.
    if (shown) {
        isOnValue = Shown()->toggle->isOn;
    }
    fields.Field("isOn", isOnValue);
    if (shown) {
        Set(isOnValue, false);
    }
    fields.Field("interactable", interactable);
    fields.Field("graphic", graphic);
}

void Toggle::Push(UiSystem& ui, UiElementId target)
{
    const UiElementId check = ElementOf(graphic, graphicLink, ui);
    UiElement& shown = *ui.Find(target);
    if (!shown.toggle) {
        shown.toggle = UiToggle{.isOn = isOnValue};
        // Added only when the toggle is made, so one change reaches the component once. The handle
        // is tested because the event may fire after the component is gone.
        shown.toggle->onValueChanged.AddListener([self = Handle<Toggle>(this)](bool value) {
            if (self) {
                self->onValueChanged.Invoke(value);
            }
        });
    }
    shown.toggle->interactable = interactable && enabled();
    shown.toggle->graphic = check;
    // The check mark shows the toggle's state, also one set while the toggle was hidden.
    if (const UiElement* mark = ui.Find(check); mark != nullptr && mark->active != shown.toggle->isOn) {
        ui.SetActive(check, shown.toggle->isOn);
    }
}

bool Toggle::isOn()
{
    const UiElement* shown = Installed();
    return shown != nullptr ? shown->toggle->isOn : isOnValue;
}

void Toggle::Set(bool value, bool notify)
{
    if (Installed() != nullptr) {
        Interface()->SetToggle(rectTransform().Element(), value, notify);
        return;
    }
    const bool changed = value != isOnValue;
    isOnValue = value;
    if (changed && notify) {
        onValueChanged.Invoke(value);
    }
}

void SetToggleElement(UiSystem& ui, UiElementId id, bool isOn, bool notify)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->toggle) {
        return;
    }
    UiToggle& toggle = *element->toggle;
    // Compared before the state is overwritten. The graphic is set even without a change, which
    // brings back a check mark that had fallen out of step.
    const bool changed = toggle.isOn != isOn;
    toggle.isOn = isOn;
    ui.SetActive(toggle.graphic, isOn);
    if (changed && notify) {
        toggle.onValueChanged.Invoke(isOn);
    }
}

} // namespace facility::ui
