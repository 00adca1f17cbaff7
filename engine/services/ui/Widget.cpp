/*
 * Ties a widget to the interface element of its object's RectTransform. Installed may create what
 * is missing and pushes the widget's state, while Shown only looks up what already exists.
 */
#include "engine/services/ui/Widget.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

RectTransform& Widget::rectTransform()
{
    if (auto* rect = GetComponent<RectTransform>()) {
        return *rect;
    }
    return gameObject().AddComponent<RectTransform>();
}

void Widget::Awake() { (void)rectTransform(); }

UiElement* Widget::Installed()
{
    RectTransform& rect = rectTransform();
    const UiElementId own = rect.Element();
    if (!own) {
        return nullptr;
    }
    UiSystem& ui = *rect.Interface();
    // Pushed before the lookup, so the caller gets an element that already holds this widget's
    // state.
    Push(ui, own);
    return ui.Find(own);
}

UiElement* Widget::Shown() const
{
    const auto* rect = GetComponent<RectTransform>();
    UiSystem* ui = rect != nullptr ? rect->Interface() : nullptr;
    return ui != nullptr ? ui->Find(rect->ExistingElement()) : nullptr;
}

UiElementId Widget::ElementOf(const Handle<GameObject>& object, ElementLink& link, UiSystem& ui)
{
    // An empty rect is looked up again on each call, so a RectTransform added later to the same
    // object is still found.
    if (!(link.object == object) || !link.rect) {
        link.object = object;
        link.rect = object ? object->GetComponent<RectTransform>() : nullptr;
    }
    RectTransform* rect = link.rect.Get();
    if (rect == nullptr) {
        return {};
    }
    const UiElementId existing = rect->ExistingElement();
    // An id the interface no longer knows is not returned; the RectTransform is asked for its
    // element instead.
    return ui.Find(existing) != nullptr ? existing : rect->Element();
}

UiSystem* Widget::Interface() { return rectTransform().Interface(); }

} // namespace facility::ui
