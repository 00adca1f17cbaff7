/*
 * Carries a layout's settings from the component to its interface element. The kind is kept as a
 * name in the fields and becomes an enum value at each Push. A name that is not in the list falls
 * back to the first kind, both when the fields are visited and when they are pushed.
 */
#include "engine/services/ui/LayoutGroup.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

namespace {

// The position in this list is cast to UiLayoutKind, so "Horizontal" becomes 1 and the order must
// match the enum's values.
constexpr std::string_view kindNames[] = {"Vertical", "Horizontal", "Grid"};

} // namespace

const ComponentType& LayoutGroup::StaticType()
{
    static const ComponentType type = ComponentType::Define<LayoutGroup>("LayoutGroup");
    return type;
}

void LayoutGroup::VisitFields(FieldVisitor& fields)
{
    fields.Field("kind", kind);
    // Reported and replaced at once, so that later pushes find a known name.
    if (std::find(std::begin(kindNames), std::end(kindNames), kind) == std::end(kindNames)) {
        Log::Error("LayoutGroup: unknown kind '" + kind + "'");
        kind = std::string(kindNames[0]);
    }
    fields.Field("paddingLeft", paddingLeft);
    fields.Field("paddingRight", paddingRight);
    fields.Field("paddingTop", paddingTop);
    fields.Field("paddingBottom", paddingBottom);
    fields.Field("spacing", spacing);
    fields.Field("childControlWidth", childControlWidth);
    fields.Field("childControlHeight", childControlHeight);
    fields.Field("fitContent", fitContent);
    fields.Field("cellSize", cellSize);
    fields.Field("columns", columns);
}

void LayoutGroup::Push(UiSystem& ui, UiElementId target)
{
    // kind is public and can change without a visit, so it is checked again, this time without a
    // message.
    const auto* named = std::find(std::begin(kindNames), std::end(kindNames), kind);
    const auto index = named == std::end(kindNames) ? 0 : named - std::begin(kindNames);
    ui.Find(target)->layoutGroup =
        enabled() ? std::optional(UiLayoutGroup{.kind = static_cast<UiLayoutKind>(index),
                                                .padding = {paddingLeft, paddingRight, paddingTop, paddingBottom},
                                                .spacing = spacing,
                                                .childControlWidth = childControlWidth,
                                                .childControlHeight = childControlHeight,
                                                .fitContent = fitContent,
                                                .cellSize = cellSize,
                                                .columns = columns})
                  : std::nullopt;
}

} // namespace facility::ui
