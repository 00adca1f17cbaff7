#pragma once

#include <span>
#include <vector>

#include "engine/services/ui/UiElement.hpp"

namespace facility::ui {

// Where a layout group puts one child: its top-left corner as canvas units right of and down from the group's
// top-left corner, and its size.
struct LayoutSlot {
    Vector2 topLeft{0.0F};
    Vector2 size{0.0F};
};

// The slots of a group's children, in order, for the group's size and the children's own sizes (canvas units).
[[nodiscard]] std::vector<LayoutSlot> ArrangeLayout(const UiLayoutGroup& group, const Vector2& groupSize,
                                                    std::span<const Vector2> childSizes);
// The group's size once fitted to its children: the size given, with the height of a column or a grid (the width of
// a row) replaced by what the children, the spacing and the padding take.
[[nodiscard]] Vector2 FitLayout(const UiLayoutGroup& group, const Vector2& groupSize,
                                std::span<const Vector2> childSizes);

} // namespace facility::ui
