/*
 * Edits a line of text that has two homes by turns: currentText in the component until the first
 * Push, then the interface element, and Installed() decides which one the component's methods use.
 * Typing, pasting and erasing go through Replace to SetInputFieldElement, which applies the limit,
 * shows the text and calls the listeners. Positions count characters, not bytes, so text is
 * decoded from UTF-8 to be edited and encoded again to be stored. The caret and selectionAnchor
 * are the two ends of the selection, and are equal when nothing is selected.
 */
#include "engine/services/ui/InputField.hpp"

#include <algorithm>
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
    // The element's text may be newer than currentText, so it is fetched before the visit. The
    // visitor may then put in another text, which Set passes on without calling listeners.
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
    const UiElementId shownText = ElementOf(textComponent, textLink, ui);
    UiElement& shown = *ui.Find(target);
    const bool first = !shown.inputField;
    if (first) {
        shown.inputField = UiInputField{};
        // The element's listeners hold a handle, so an event that arrives after this component is
        // gone is dropped.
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
    // The text is pushed the first time only: later the element holds what was typed, and the
    // older currentText would overwrite it.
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
    // Until the element exists the text waits here, not yet cut to characterLimit, and listeners
    // hear only of a real difference.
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

namespace {

std::string Encode(std::u32string_view characters)
{
    std::string text;
    for (const char32_t c : characters) {
        text += EncodeUtf8(c);
    }
    return text;
}

// Counts code points, the unit of the caret positions, so a two-byte "é" counts as 1.
int Length(const std::string& text) { return static_cast<int>(DecodeUtf8(text).size()); }

UiInputField* FieldOf(UiSystem& ui, UiElementId id)
{
    UiElement* element = ui.Find(id);
    return element == nullptr || !element->inputField ? nullptr : &*element->inputField;
}

void ShowText(UiSystem& ui, const UiInputField& field)
{
    UiElement* shown = ui.Find(field.textComponent);
    if (shown == nullptr || !shown->text) {
        return;
    }
    if (field.compositionText.empty()) {
        shown->text->text = field.text;
        return;
    }
    // Text "abcd" with the caret at 2 and composition "x" shows as "abxcd", while field.text stays
    // "abcd". The caret must not lie past the end, as substr would throw.
    const std::u32string characters = DecodeUtf8(field.text);
    const auto caret = static_cast<std::size_t>(field.caretPosition);
    shown->text->text = Encode(std::u32string_view(characters).substr(0, caret)) + field.compositionText +
                        Encode(std::u32string_view(characters).substr(caret));
}

// Replaces the characters between two positions with others, leaving the caret after them.
void Replace(UiSystem& ui, UiElementId id, int from, int to, std::u32string inserted)
{
    const UiInputField& field = *FieldOf(ui, id);
    const std::u32string characters = DecodeUtf8(field.text);
    if (field.characterLimit > 0) {
        // The characters being replaced free their places: limit 5, text "abcd" and positions 1 to
        // 3 give 5 - 4 + 2 = 3, so "wxyz" is cut to "wxy" and the result is "awxyd" with the caret
        // at 4. The floor of 0 covers a text already over the limit, where a negative number would
        // become huge in the cast.
        const int room = std::max(field.characterLimit - static_cast<int>(characters.size()) + (to - from), 0);
        inserted.resize(std::min(inserted.size(), static_cast<std::size_t>(room)));
    }
    std::u32string edited = characters.substr(0, static_cast<std::size_t>(from));
    edited += inserted;
    edited += characters.substr(static_cast<std::size_t>(to));
    const int caret = from + static_cast<int>(inserted.size());
    // Composition and caret are settled before the text is set, because SetInputFieldElement shows
    // the text and calls listeners that may read them.
    FieldOf(ui, id)->compositionText.clear();
    FieldOf(ui, id)->caretPosition = caret;
    FieldOf(ui, id)->selectionAnchor = caret;
    SetInputFieldElement(ui, id, Encode(edited), true);
}

void ReplaceSelection(UiSystem& ui, UiElementId id, std::u32string inserted)
{
    const UiInputField& field = *FieldOf(ui, id);
    // The caret may stand on either side of the anchor, while Replace needs from <= to. Equal ends
    // make it a plain insertion.
    const int from = std::min(field.caretPosition, field.selectionAnchor);
    const int to = std::max(field.caretPosition, field.selectionAnchor);
    Replace(ui, id, from, to, std::move(inserted));
}

// Control characters (line breaks, tabs) do not belong in a line of text.
std::u32string Printable(std::string_view utf8)
{
    std::u32string characters = DecodeUtf8(utf8);
    std::erase_if(characters, [](char32_t c) { return c < U' ' || (c >= U'\x7f' && c < U'\xa0'); });
    return characters;
}

void MoveCaret(UiInputField& field, int to, bool extend)
{
    field.caretPosition = std::clamp(to, 0, Length(field.text));
    // An anchor left where it was makes the selection span from it to the new caret.
    if (!extend) {
        field.selectionAnchor = field.caretPosition;
    }
}

// Left or right by one; without Shift a selection collapses to its edge on that side instead.
void Step(UiInputField& field, int direction, bool extend)
{
    const bool selected = field.caretPosition != field.selectionAnchor;
    if (selected && !extend) {
        // With the caret at 4 and the anchor at 1, left goes to 1 and right stays at 4.
        const int edge = direction < 0 ? std::min(field.caretPosition, field.selectionAnchor)
                                       : std::max(field.caretPosition, field.selectionAnchor);
        MoveCaret(field, edge, false);
        return;
    }
    MoveCaret(field, field.caretPosition + direction, extend);
}

// Backspace (-1) or Delete (+1): the selection, else the character on that side of the caret.
void Erase(UiSystem& ui, UiElementId id, int direction)
{
    const UiInputField& field = *FieldOf(ui, id);
    if (field.caretPosition != field.selectionAnchor) {
        ReplaceSelection(ui, id, {});
        return;
    }
    // With the caret at 3, Backspace takes the range 2 to 3 and Delete 3 to 4. At the ends of the
    // text there is no neighbour to remove.
    const int other = field.caretPosition + direction;
    if (other < 0 || other > Length(field.text)) {
        return;
    }
    Replace(ui, id, std::min(other, field.caretPosition), std::max(other, field.caretPosition), {});
}

} // namespace

void SetInputFieldElement(UiSystem& ui, UiElementId id, std::string text, bool notify)
{
    UiInputField* found = FieldOf(ui, id);
    if (found == nullptr) {
        return;
    }
    UiInputField& field = *found;
    // The cut comes before the comparison: with limit 3 and "abc" held, setting "abcd" gives "abc"
    // again and counts as no change.
    if (field.characterLimit > 0) {
        const std::u32string characters = DecodeUtf8(text);
        if (characters.size() > static_cast<std::size_t>(field.characterLimit)) {
            text = Encode(std::u32string_view(characters).substr(0, static_cast<std::size_t>(field.characterLimit)));
        }
    }
    const bool changed = text != field.text;
    field.text = std::move(text);
    const int length = Length(field.text);
    field.caretPosition = std::clamp(field.caretPosition, 0, length);
    field.selectionAnchor = std::clamp(field.selectionAnchor, 0, length);
    ShowText(ui, field);
    if (changed && notify) {
        // Listeners get a copy, because one of them may set the field's text again during the
        // call.
        const std::string current = field.text;
        field.onValueChanged.Invoke(current);
    }
}

void TypeIntoInputFieldElement(UiSystem& ui, UiElementId id, std::string_view utf8)
{
    // Empty input must stop here: passed on, it would delete the selection.
    if (FieldOf(ui, id) == nullptr || utf8.empty()) {
        return;
    }
    ReplaceSelection(ui, id, Printable(utf8));
}

void ComposeInInputFieldElement(UiSystem& ui, UiElementId id, std::string text)
{
    UiInputField* field = FieldOf(ui, id);
    if (field == nullptr) {
        return;
    }
    // The composition stays out of field.text, so it neither counts towards the limit nor reaches
    // the listeners.
    field->compositionText = Encode(Printable(text));
    ShowText(ui, *field);
}

void EditInputFieldElement(UiSystem& ui, UiElementId id, KeyCode key, bool shift, bool control,
                           const std::function<std::string()>& clipboard)
{
    UiInputField* field = FieldOf(ui, id);
    if (field == nullptr) {
        return;
    }
    switch (key) {
    case KeyCode::LeftArrow:
        Step(*field, -1, shift);
        break;
    case KeyCode::RightArrow:
        Step(*field, 1, shift);
        break;
    case KeyCode::Home:
        MoveCaret(*field, 0, shift);
        break;
    case KeyCode::End:
        MoveCaret(*field, Length(field->text), shift);
        break;
    case KeyCode::Backspace:
        Erase(ui, id, -1);
        break;
    case KeyCode::Delete:
        Erase(ui, id, 1);
        break;
    case KeyCode::A:
        if (control) {
            field->selectionAnchor = 0;
            MoveCaret(*field, Length(field->text), true);
        }
        break;
    case KeyCode::V:
        if (control && clipboard) {
            ReplaceSelection(ui, id, Printable(clipboard()));
        }
        break;
    default:
        break;
    }
}

} // namespace facility::ui
