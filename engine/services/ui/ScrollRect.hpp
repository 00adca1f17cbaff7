#pragma once

#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A viewport that clips its content and moves it with drags and the mouse wheel; a drag let go while moving glides
// on and slows down when inertia is on.
class ScrollRect final : public Widget {
    FACILITY_COMPONENT(ScrollRect)

    Handle<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The share of its velocity a gliding content keeps after one second.
    float decelerationRate = 0.135F;
    // Canvas units per wheel notch.
    float scrollSensitivity = 30.0F;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

private:
    ElementLink contentLink;
};

// What a scroll view element does with a drag: its content moves by the drag along the allowed axes and keeps
// covering the viewport, its edges never moving inside the viewport's; content smaller than the viewport stays
// at the viewport's top and left edges.
// Returns how far the content moved, in screen pixels.
Vector2 ScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta);
// A pointer drags the content (screen pixels), or lets it go; the drag sets the velocity inertia carries on.
void DragScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta);
void ReleaseScrollElement(UiSystem& ui, UiElementId id);
// The wheel turned over the view: the content moves by the sensitivity per notch, away from the turn.
void WheelScrollElement(UiSystem& ui, UiElementId id, const Vector2& notches);
// Once a frame: a held view measures its velocity from the frame's drag; a view let go glides on, slowing down,
// and stops at the content's edges.
void UpdateScrollElement(UiSystem& ui, UiElementId id, float deltaTime);

} // namespace facility::ui
