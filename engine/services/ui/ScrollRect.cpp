#include "engine/services/ui/ScrollRect.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& ScrollRect::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScrollRect>("ScrollRect");
    return type;
}

void ScrollRect::VisitFields(FieldVisitor& fields)
{
    fields.Field("content", content);
    fields.Field("horizontal", horizontal);
    fields.Field("vertical", vertical);
}

void ScrollRect::Push(UiSystem& ui, UiElementId target)
{
    const UiElementId moved = ElementOf(content);
    ui.Find(target)->scrollRect = UiScrollRect{.content = moved, .horizontal = horizontal, .vertical = vertical};
}

void ScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta)
{
    const UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect) {
        return;
    }
    const UiScrollRect scroll = *element->scrollRect;
    UiElement* content = ui.Find(scroll.content);
    if (content == nullptr) {
        return;
    }
    const Vector2 unit = ui.ScreenUnit(id);
    const Vector2 step{scroll.horizontal ? delta.x : 0.0F, scroll.vertical ? delta.y : 0.0F};
    content->rect.anchoredPosition += step / unit;
    const Rect view = ui.ScreenRect(id);
    const Rect inner = ui.ScreenRect(scroll.content);
    Vector2 fix{0.0F};
    if (scroll.vertical) {
        const float top = inner.y + inner.height;
        const float viewTop = view.y + view.height;
        if (inner.height <= view.height || top < viewTop) {
            fix.y = viewTop - top;
        } else if (inner.y > view.y) {
            fix.y = view.y - inner.y;
        }
    }
    if (scroll.horizontal) {
        const float right = inner.x + inner.width;
        const float viewRight = view.x + view.width;
        if (inner.width <= view.width || inner.x > view.x) {
            fix.x = view.x - inner.x;
        } else if (right < viewRight) {
            fix.x = viewRight - right;
        }
    }
    content->rect.anchoredPosition += fix / unit;
}

} // namespace facility::ui
