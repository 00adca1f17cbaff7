#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/UiElement.hpp"

namespace facility {
class UiSystem;
}

namespace facility::ui {

// Makes its object a rectangle of the interface, inside the rectangle of the nearest ancestor that has one (or
// the whole screen, for an object with a Canvas). The anchors and pivot are fractions of the parent's and the
// own rectangle; the object's local position (x, y) is the anchored position and its local scale (x, y) the
// scale, in canvas units; its turn about z is the rectangle's rotation about its pivot, counter-clockwise in
// degrees. The object's hierarchy, sibling order and active state are the interface's: a hidden object hides its
// rectangle and everything in it.
class RectTransform final : public Behaviour {
    FACILITY_COMPONENT(RectTransform)

    Vector2 anchorMin{0.5F};
    Vector2 anchorMax{0.5F};
    Vector2 pivot{0.5F};
    Vector2 sizeDelta{100.0F, 100.0F};

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    // Screen pixels per canvas unit of the canvas this rectangle is on; 1 without one.
    [[nodiscard]] float canvasScale();
    // The screen point of the pivot, pixels from the bottom left.
    [[nodiscard]] Vector2 ScreenPosition();
    // Moves the rectangle so that its pivot lands on a screen point.
    void SetScreenPosition(const Vector2& screen);
    // The rectangle on the screen, as last laid out.
    [[nodiscard]] Rect ScreenRect();

    // The interface element of this object, made on first use; empty in an engine without an interface or when
    // no ancestor (or this object) has a Canvas.
    [[nodiscard]] UiElementId Element();
    // The element if one was made, without making it.
    [[nodiscard]] UiElementId ExistingElement() const { return element; }
    // The interface of the running engine, or null.
    [[nodiscard]] UiSystem* Interface() const;

    // Called by the interface mirror: brings the element in line with the object, after taking over what the
    // interface changed itself since the last call (a slider moving its fill, a scroll view moving its content,
    // a toggle hiding its check mark). Returns the element, or empty when there is none.
    UiElementId MirrorInto(UiSystem& ui);

protected:
    // The element goes with its object, and everything in it, before the next frame: a scene unloaded for another
    // leaves none of its widgets to be drawn or pressed.
    void OnDestroy() override;

private:
    [[nodiscard]] facility::RectTransform Layout() const;
    [[nodiscard]] float Rotation() const;
    [[nodiscard]] RectTransform* ParentRect() const;
    void PushRect(UiElement& shown);
    // Sends the element's pointer events to the object's PointerEvents behaviours.
    void ConnectPointerEvents(UiElement& shown);

    UiElementId element{};
    facility::RectTransform pushedRect{};
    bool pushedActive = true;
    bool pointerEventsConnected = false;
};

} // namespace facility::ui
