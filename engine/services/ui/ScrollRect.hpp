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

} // namespace facility::ui
