#pragma once

#include "engine/services/ui/UiListeners.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// An on/off switch; a click flips it. Its graphic (the check mark object) is shown while it is on.
class Toggle final : public Widget {
    FACILITY_COMPONENT(Toggle)

    bool interactable = true;
    Handle<GameObject> graphic;
    Listeners<bool> onValueChanged{"Toggle", "onValueChanged"};

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    [[nodiscard]] bool isOn();
    // Tells the listeners when the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

private:
    void Set(bool value, bool notify);

    bool isOnValue = true; // until the interface holds the value
    ElementLink graphicLink;
};

// What a toggle element does when set: its graphic shows while it is on, and the listeners hear of a change
// unless the set is silent.
void SetToggleElement(UiSystem& ui, UiElementId id, bool isOn, bool notify);

} // namespace facility::ui
