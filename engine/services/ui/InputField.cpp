#include "engine/services/ui/InputField.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& InputField::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<InputField>("InputField").Method("ActivateInputField", &InputField::ActivateInputField);
    return type;
}

void InputField::VisitFields(FieldVisitor& fields)
{
    fields.Field("interactable", interactable);
    fields.Field("characterLimit", characterLimit);
    const bool shown = Shown() != nullptr && Shown()->inputField;
    if (shown) {
        currentText = Shown()->inputField->text;
    }
    fields.Field("text", currentText);
    if (shown) {
        Set(currentText, false);
    }
    fields.Field("textComponent", textComponent);
}

void InputField::Push(UiSystem& ui, UiElementId target)
{
    const UiElementId shownText = ElementOf(textComponent);
    UiElement& shown = *ui.Find(target);
    const bool first = !shown.inputField;
    if (first) {
        shown.inputField = UiInputField{};
        const Handle<InputField> self(this);
        shown.inputField->onValueChanged.AddListener([self](const std::string& typed) {
            if (self) {
                self->onValueChanged.Invoke(typed);
            }
        });
        shown.inputField->onEndEdit.AddListener([self](const std::string& typed) {
            if (self) {
                self->onEndEdit.Invoke(typed);
            }
        });
        shown.inputField->onSubmit.AddListener([self](const std::string& typed) {
            if (self) {
                self->onSubmit.Invoke(typed);
            }
        });
    }
    UiInputField& field = *shown.inputField;
    field.interactable = interactable && enabled();
    field.characterLimit = characterLimit;
    field.textComponent = shownText;
    if (first) {
        ui.SetInputText(target, currentText, false);
    }
}

std::string InputField::text()
{
    const UiElement* shown = Installed();
    return shown != nullptr ? shown->inputField->text : currentText;
}

void InputField::Set(std::string value, bool notify)
{
    if (Installed() != nullptr) {
        Interface()->SetInputText(rectTransform().Element(), std::move(value), notify);
        return;
    }
    const bool changed = value != currentText;
    currentText = std::move(value);
    if (changed && notify) {
        onValueChanged.Invoke(currentText);
    }
}

void InputField::ActivateInputField()
{
    if (Installed() != nullptr) {
        Interface()->Focus(rectTransform().Element());
    }
}

bool InputField::isFocused()
{
    const UiElement* shown = Installed();
    return shown != nullptr && shown->inputField->isFocused;
}

} // namespace facility::ui
