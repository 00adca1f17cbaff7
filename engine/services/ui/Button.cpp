/*
 * Turns a click on an interface element into calls on game objects. Push gives the element its
 * button state and a listener that leads back to Press. Press then runs the data bindings through
 * CallBound and finally the code listeners.
 */
#include "engine/services/ui/Button.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/CallByName.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

namespace {

void CallBound(const Handle<GameObject>& target, const std::string& binding)
{
    // Splits at the first dot: "Door.Open" gives type "Door" and method "Open". A failed binding
    // is logged and skipped, so later pairs still run.
    const std::size_t dot = binding.find('.');
    if (!target || dot == std::string::npos) {
        Log::Error("Button: cannot call '" + binding + "'");
        return;
    }
    const std::string_view typeName = std::string_view(binding).substr(0, dot);
    const std::string_view method = std::string_view(binding).substr(dot + 1);
    for (const auto& component : target->components()) {
        if (component->TypeName() == typeName) {
            CallByName(*component, method);
            return;
        }
    }
    Log::Error("Button: cannot call '" + binding + "' on " + target->name());
}

} // namespace

const ComponentType& Button::StaticType()
{
    static const ComponentType type = ComponentType::Define<Button>("Button").Method("Press", &Button::Press);
    return type;
}

void Button::VisitFields(FieldVisitor& fields)
{
    fields.Field("interactable", interactable);
    fields.Field("onClickTargets", onClickTargets);
    fields.Field("onClickMethods", onClickMethods);
}

void Button::Push(UiSystem& ui, UiElementId target)
{
    UiElement& shown = *ui.Find(target);
    // Only the first Push adds the listener; adding it each time would make one click press
    // repeatedly. The handle is tested because the element may outlive this component.
    if (!shown.button) {
        shown.button = UiButton{};
        shown.button->onClick.AddListener([self = Handle<Button>(this)] {
            if (self) {
                self->Press();
            }
        });
    }
    shown.button->interactable = interactable && enabled();
}

void Button::Press()
{
    // Unpaired entries are ignored: three targets with two methods make two calls.
    const std::size_t bound = std::min(onClickTargets.size(), onClickMethods.size());
    for (std::size_t i = 0; i < bound; ++i) {
        CallBound(onClickTargets[i], onClickMethods[i]);
    }
    onClick.Invoke();
}

} // namespace facility::ui
