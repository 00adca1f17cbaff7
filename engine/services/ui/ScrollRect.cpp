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

} // namespace facility::ui
