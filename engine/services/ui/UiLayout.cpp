/*
 * Places a layout group's children in slots and measures the size the group needs to hold them,
 * with y counted downwards from the group's top-left corner. Rows and columns advance a cursor
 * from child to child, while grids compute each cell from its index. Fitting runs the same
 * arrangement and reads its far edge, so a fitted group and its placed children agree. Nothing is
 * kept between calls.
 */
#include "engine/services/ui/UiLayout.hpp"

#include <algorithm>
#include <cmath>

namespace facility::ui {

namespace {

Vector2 InnerSize(const UiLayoutGroup& group, const Vector2& groupSize)
{
    const UiPadding& padding = group.padding;
    return {std::max(groupSize.x - padding.left - padding.right, 0.0F),
            std::max(groupSize.y - padding.top - padding.bottom, 0.0F)};
}

int GridColumns(const UiLayoutGroup& group, const Vector2& groupSize)
{
    if (group.columns > 0) {
        return group.columns;
    }
    const float step = group.cellSize.x + group.spacing.x;
    if (step <= 0.0F) {
        return 1;
    }
    // A row of n cells has n - 1 gaps, so one spacing is added before dividing. An inner width of
    // 300 with cells of 90 and spacing 10 gives 310 / 100, so 3 columns.
    const float fitting = std::floor((InnerSize(group, groupSize).x + group.spacing.x) / step);
    return std::max(static_cast<int>(fitting), 1);
}

std::vector<LayoutSlot> ArrangeGrid(const UiLayoutGroup& group, const Vector2& groupSize, std::size_t count)
{
    const auto columns = static_cast<std::size_t>(GridColumns(group, groupSize));
    std::vector<LayoutSlot> slots;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        const Vector2 start{group.padding.left, group.padding.top};
        slots.push_back({start + cell * (group.cellSize + group.spacing), group.cellSize});
    }
    return slots;
}

} // namespace

std::vector<LayoutSlot> ArrangeLayout(const UiLayoutGroup& group, const Vector2& groupSize,
                                      std::span<const Vector2> childSizes)
{
    if (group.kind == UiLayoutKind::Grid) {
        return ArrangeGrid(group, groupSize, childSizes.size());
    }
    const Vector2 inner = InnerSize(group, groupSize);
    const bool column = group.kind == UiLayoutKind::Vertical;
    Vector2 cursor{group.padding.left, group.padding.top};
    std::vector<LayoutSlot> slots;
    for (const Vector2& own : childSizes) {
        const Vector2 size{group.childControlWidth ? inner.x : own.x, group.childControlHeight ? inner.y : own.y};
        slots.push_back({cursor, size});
        if (column) {
            cursor.y += size.y + group.spacing.y;
        } else {
            cursor.x += size.x + group.spacing.x;
        }
    }
    return slots;
}

Vector2 FitLayout(const UiLayoutGroup& group, const Vector2& groupSize, std::span<const Vector2> childSizes)
{
    const std::vector<LayoutSlot> slots = ArrangeLayout(group, groupSize, childSizes);
    Vector2 fitted = groupSize;
    if (group.kind == UiLayoutKind::Horizontal) {
        // The last slot's end leaves out the spacing after it. With padding 5, widths 20 and 30
        // and spacing 4, the second slot starts at 29 and ends at 59, so the fitted width is 64.
        const float right = slots.empty() ? group.padding.left : slots.back().topLeft.x + slots.back().size.x;
        fitted.x = right + group.padding.right;
        return fitted;
    }
    // Starting from the top padding makes a group without children fit to its two paddings.
    float bottom = group.padding.top;
    for (const LayoutSlot& slot : slots) {
        bottom = std::max(bottom, slot.topLeft.y + slot.size.y);
    }
    fitted.y = bottom + group.padding.bottom;
    return fitted;
}

} // namespace facility::ui
