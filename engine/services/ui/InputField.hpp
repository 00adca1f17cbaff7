#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/services/input/KeyCode.hpp"
#include "engine/services/ui/UiListeners.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A line the player types into while it has the focus (the soft keyboard shows on phones). It takes the focus
// when it is shown and when clicked; Return submits, and losing the focus ends the edit.
class InputField final : public Widget {
    FACILITY_COMPONENT(InputField)

    bool interactable = true;
    // Zero for no limit; counted in characters.
    int characterLimit = 0;
    // The object whose Text shows what was typed.
    Handle<GameObject> textComponent;
    Listeners<const std::string&> onValueChanged{"InputField", "onValueChanged"};
    Listeners<const std::string&> onEndEdit{"InputField", "onEndEdit"};
    Listeners<const std::string&> onSubmit{"InputField", "onSubmit"};

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    [[nodiscard]] std::string text();
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    void ActivateInputField();
    [[nodiscard]] bool isFocused();

protected:
    void OnEnable() override { ActivateInputField(); }

private:
    void Set(std::string value, bool notify);

    std::string currentText; // until the interface holds the text
    ElementLink textLink;
};

// What an input field element does when set: the text is cut to the character limit and shown in the field's
// text element (with any composition at the caret), the caret kept inside it, and the listeners hear of a change
// unless the set is silent.
void SetInputFieldElement(UiSystem& ui, UiElementId id, std::string text, bool notify);
// Typing into the field: the text (control characters left out) replaces the selection at the caret, as much of
// it as the character limit leaves room for, and ends any composition.
void TypeIntoInputFieldElement(UiSystem& ui, UiElementId id, std::string_view utf8);
// The text being composed, shown at the caret until it is typed or given up (empty).
void ComposeInInputFieldElement(UiSystem& ui, UiElementId id, std::string text);
// The editing keys: the arrows, Home and End move the caret (holding Shift extends the selection), Backspace and
// Delete remove the selection or the character before or after the caret, Control with A selects everything and
// Control with V pastes the clipboard's text (read only then) as if typed.
void EditInputFieldElement(UiSystem& ui, UiElementId id, KeyCode key, bool shift, bool control,
                           const std::function<std::string()>& clipboard);

} // namespace facility::ui
