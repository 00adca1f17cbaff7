#pragma once

#include <string>
#include <string_view>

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
};

// What an input field element does when set: the text is cut to the character limit and shown in the field's
// text element, and the listeners hear of a change unless the set is silent.
void SetInputFieldElement(UiSystem& ui, UiElementId id, std::string text, bool notify);
// Typing into the field: characters are added at the end, a backspace removes the last character.
void TypeIntoInputFieldElement(UiSystem& ui, UiElementId id, std::string_view utf8);
void EraseFromInputFieldElement(UiSystem& ui, UiElementId id);

} // namespace facility::ui
