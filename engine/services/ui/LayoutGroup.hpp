#pragma once

#include <string>

#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// Lines up the object's active children: "Vertical" one under the other, "Horizontal" side by side, "Grid" in
// rows of cells, from the top-left corner inside the padding and with spacing between them (see UiLayoutGroup).
// With fitContent the rectangle grows with what it holds, as a scroll view's content does.
class LayoutGroup final : public Widget {
    FACILITY_COMPONENT(LayoutGroup)

    std::string kind = "Vertical";
    float paddingLeft = 0.0F;
    float paddingRight = 0.0F;
    float paddingTop = 0.0F;
    float paddingBottom = 0.0F;
    Vector2 spacing{0.0F};
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool fitContent = false;
    Vector2 cellSize{100.0F, 100.0F};
    int columns = 0;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;
};

} // namespace facility::ui
