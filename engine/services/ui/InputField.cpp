#include "engine/services/ui/InputField.hpp"

#include <string>
#include <string_view>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "engine/services/ui/Utf8.hpp"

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

void SetInputFieldElement(UiSystem& ui, UiElementId id, std::string text, bool notify)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->inputField) {
        return;
    }
    UiInputField& field = *element->inputField;
    if (field.characterLimit > 0) {
        const std::u32string characters = DecodeUtf8(text);
        if (characters.size() > static_cast<std::size_t>(field.characterLimit)) {
            text.clear();
            for (std::size_t i = 0; i < static_cast<std::size_t>(field.characterLimit); ++i) {
                text += EncodeUtf8(characters[i]);
            }
        }
    }
    const bool changed = text != field.text;
    field.text = std::move(text);
    if (UiElement* shown = ui.Find(field.textComponent); shown != nullptr && shown->text) {
        shown->text->text = field.text;
    }
    if (changed && notify) {
        const std::string current = field.text;
        field.onValueChanged.Invoke(current);
    }
}

void TypeIntoInputFieldElement(UiSystem& ui, UiElementId id, std::string_view utf8)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->inputField || utf8.empty()) {
        return;
    }
    SetInputFieldElement(ui, id, element->inputField->text + std::string(utf8), true);
}

void EraseFromInputFieldElement(UiSystem& ui, UiElementId id)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->inputField) {
        return;
    }
    std::u32string characters = DecodeUtf8(element->inputField->text);
    if (characters.empty()) {
        return;
    }
    characters.pop_back();
    std::string text;
    for (const char32_t c : characters) {
        text += EncodeUtf8(c);
    }
    SetInputFieldElement(ui, id, std::move(text), true);
}

} // namespace facility::ui
