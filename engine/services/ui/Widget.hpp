#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/UiElement.hpp"

namespace facility {
class UiSystem;
}

namespace facility::ui {

class RectTransform;

// The base of the interface components (texts, images, buttons ...): each shows itself through the element of
// its object's RectTransform, which it adds when the object has none.
class Widget : public Behaviour {
public:
    [[nodiscard]] RectTransform& rectTransform();

    // Called by the interface mirror every frame: writes the widget's state into its element.
    virtual void Push(UiSystem& ui, UiElementId target) = 0;

protected:
    void Awake() override;
    // The element with this widget's part in place, or null in an engine without an interface.
    [[nodiscard]] UiElement* Installed();
    // The element when the interface already made one, without making it (field visits during loads).
    [[nodiscard]] UiElement* Shown() const;
    // Another object's RectTransform as a widget last found it, so that each push does not look for it again.
    struct ElementLink {
        Handle<GameObject> object;
        Handle<RectTransform> rect;
    };
    // The element of another object's RectTransform (a check mark, a slider's fill), or empty; the link is renewed
    // when the reference changes or its RectTransform goes.
    [[nodiscard]] static UiElementId ElementOf(const Handle<GameObject>& object, ElementLink& link, UiSystem& ui);
    [[nodiscard]] UiSystem* Interface();
};

} // namespace facility::ui
