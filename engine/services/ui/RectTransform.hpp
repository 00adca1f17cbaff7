#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/UiElement.hpp"

namespace facility {
class UiSystem;
}

namespace facility::ui {

class Canvas;
class Widget;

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

    // Called by the interface mirror when the scene's shape or components changed: finds again what the object
    // holds (its canvas, widgets and pointer events) when its components changed, and the nearest rectangle
    // above it when that may have changed. Returns whether that rectangle changed.
    bool Relink(bool rectanglesChanged);
    // The object's widgets as last found.
    [[nodiscard]] const std::vector<Handle<Widget>>& Widgets() const { return widgets; }
    // Called by the interface mirror every pass: brings the element in line with the object, after taking over
    // what the interface changed itself since the last call (a slider moving its fill, a scroll view moving its
    // content, a toggle hiding its check mark). Returns the element, or empty when there is none.
    UiElementId MirrorInto(UiSystem& ui);
    // Called by the interface mirror in hierarchy order when places changed: puts the element under the element of
    // the rectangle above, last among its siblings.
    void PlaceInto(UiSystem& ui);

protected:
    // The element goes with its object, and everything in it, before the next frame: a scene unloaded for another
    // leaves none of its widgets to be drawn or pressed.
    void OnDestroy() override;

private:
    [[nodiscard]] facility::RectTransform Layout() const;
    [[nodiscard]] float Rotation() const;
    [[nodiscard]] RectTransform* ParentRect() const;
    // The anchors, pivot, size or the transform changed since the rectangle was last laid out.
    [[nodiscard]] bool LayoutChanged() const;
    void PushRect(UiElement& shown);
    // Sends the element's pointer events to the object's PointerEvents behaviours.
    void ConnectPointerEvents(UiElement& shown);

    UiElementId element{};
    facility::RectTransform pushedRect{};
    std::uint64_t pushedStamp = ~std::uint64_t{0}; // the transform's stamp when pushedRect was laid out
    bool pushedActive = true;
    bool pointerEventsConnected = false;

    // Found by Relink: the components as they were (their count and the newest), and the parent transform.
    std::size_t linkedCount = 0;
    Handle<Component> linkedNewest;
    Handle<Transform> linkedParent;
    Handle<Canvas> ownCanvas;
    std::vector<Handle<Widget>> widgets;
    bool hasPointerEvents = false;
    Handle<RectTransform> rectAbove;
};

} // namespace facility::ui
