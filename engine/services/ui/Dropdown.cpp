/*
 * Keeps a dropdown's choice in step between the component, its interface element and the caption.
 * Before the element has a dropdown, currentValue holds the choice; after the first Push the
 * element's value is the one that counts. Changes pass back through a listener that Push installs.
 * The open list is not a stored flag but a child element with a fixed name, which clicks look up,
 * create or destroy.
 */
#include "engine/services/ui/Dropdown.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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
    // The live value is copied into currentValue before the visit, so a visitor that reads the
    // fields sees the present choice. Afterwards it is set again without notification, so a value
    // the visitor wrote reaches the element.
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
    const UiElementId caption = ElementOf(captionText, captionLink, ui);
    UiElement& shown = *ui.Find(target);
    // The relay listener is added once. Later pushes reuse it, so a change is reported to
    // onValueChanged a single time.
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
    // Compared first, so unchanged option strings are not copied again on each push.
    if (dropdown.options != options) {
        dropdown.options = options;
    }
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
    // With an installed element the interface does the work and currentValue is left alone; the
    // code below serves only the time before that.
    if (Installed() != nullptr) {
        Interface()->SetDropdownValue(rectTransform().Element(), value, notify);
        return;
    }
    // The size is made signed before subtracting, so an empty list gives -1, raised to 0, and the
    // clamp range stays valid. With three options, 5 becomes 2; with none, any value becomes 0.
    const int clamped = std::clamp(value, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    const bool changed = clamped != currentValue;
    currentValue = clamped;
    if (changed && notify) {
        onValueChanged.Invoke(clamped);
    }
}

namespace {

constexpr std::string_view listName = "Dropdown List";

// Builds the list as a child hung from the dropdown's bottom edge, as wide as the dropdown. With
// an item height of 20 and three options it is 60 tall, and item 2 sits 40 below the list's top.
// The id must name an element that has a dropdown, since neither is checked here.
void OpenList(UiSystem& ui, UiElementId id)
{
    const UiDropdown& dropdown = *ui.Find(id)->dropdown;
    const auto count = static_cast<float>(dropdown.options.size());
    // Options and height are copied so that the loop does not depend on a reference into the
    // element while new elements are created.
    const std::vector<std::string> options = dropdown.options;
    const float itemHeight = dropdown.itemHeight;
    const UiElementId list = ui.CreateElement(
        id, std::string(listName),
        {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, itemHeight * count}});
    ui.DrawOnTop(list);
    ui.Find(list)->image = UiImage{.color = {0.95F, 0.95F, 0.95F, 1.0F}};
    for (std::size_t i = 0; i < options.size(); ++i) {
        const UiElementId item = ui.CreateElement(list, "Item " + std::to_string(i),
                                                  {.anchorMin = {0, 1},
                                                   .anchorMax = {1, 1},
                                                   .pivot = {0.5F, 1.0F},
                                                   .anchoredPosition = {0, -itemHeight * static_cast<float>(i)},
                                                   .sizeDelta = {0, itemHeight}});
        UiElement& element = *ui.Find(item);
        element.text = UiText{.text = options[i], .alignment = TextAnchor::MiddleLeft};
        element.button = UiButton{};
        // Captures ids and the index rather than element pointers, and looks the list up by name
        // when clicked. Choosing the current option again closes the list without notifying.
        element.button->onClick.AddListener([&ui, id, i] {
            SetDropdownElement(ui, id, static_cast<int>(i), true);
            ui.Destroy(ui.FindChild(id, listName));
        });
    }
}

} // namespace

void SetDropdownElement(UiSystem& ui, UiElementId id, int value, bool notify)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->dropdown) {
        return;
    }
    UiDropdown& dropdown = *element->dropdown;
    const int last = static_cast<int>(dropdown.options.size()) - 1;
    const int clamped = std::clamp(value, 0, std::max(last, 0));
    const bool changed = clamped != dropdown.value;
    dropdown.value = clamped;
    // The caption is rewritten even when the index is unchanged, because the option's text may
    // have changed. With no options it keeps its old text.
    if (UiElement* caption = ui.Find(dropdown.captionText); caption != nullptr && caption->text && last >= 0) {
        caption->text->text = dropdown.options[static_cast<std::size_t>(clamped)];
    }
    // Listeners run last, so they already see the new value and caption.
    if (changed && notify) {
        element->dropdown->onValueChanged.Invoke(clamped);
    }
}

void ClickDropdownElement(UiSystem& ui, UiElementId id)
{
    if (const UiElementId open = ui.FindChild(id, listName)) {
        ui.Destroy(open);
        return;
    }
    OpenList(ui, id);
}

} // namespace facility::ui
