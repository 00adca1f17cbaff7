#pragma once

#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A viewport that clips its content and moves it with drags.
class ScrollRect final : public Widget {
    FACILITY_COMPONENT(ScrollRect)

    Handle<GameObject> content;
    bool horizontal = false;
    bool vertical = true;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;
};

// What a scroll view element does with a drag: its content moves by the drag along the allowed axes and keeps
// covering the viewport, its edges never moving inside the viewport's; content smaller than the viewport stays
// at the viewport's top and left edges.
void ScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta);

} // namespace facility::ui
