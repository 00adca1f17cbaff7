#pragma once

#include <string>
#include <vector>

#include "engine/services/ui/UiListeners.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A choice among options: a click opens the list, a click on an option chooses it and closes the list. The
// caption text shows the chosen option.
class Dropdown final : public Widget {
    FACILITY_COMPONENT(Dropdown)

    bool interactable = true;
    std::vector<std::string> options;
    Handle<GameObject> captionText;
    Listeners<int> onValueChanged{"Dropdown", "onValueChanged"};

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    // The index of the chosen option.
    [[nodiscard]] int value();
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

private:
    void Set(int value, bool notify);

    int currentValue = 0; // until the interface holds the value
    ElementLink captionLink;
};

// What a dropdown element does when set: the value is clamped to the options, the caption shows the chosen
// option, and the listeners hear of a change unless the set is silent.
void SetDropdownElement(UiSystem& ui, UiElementId id, int value, bool notify);
// A click opens the list of options below the dropdown, drawn over the rest of its canvas, or closes the open
// list; a click on an option chooses it and closes the list.
void ClickDropdownElement(UiSystem& ui, UiElementId id);

} // namespace facility::ui
