/*
 * Keeps a text component and the text of its element in step, in both directions. Push first takes
 * over a string the interface has written, then rewrites the element's text only if some setting
 * differs.
 */
#include "engine/services/ui/Text.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

namespace {

// Indexed by the value of TextAnchor, so the names must stay in the order of the enum.
constexpr std::string_view anchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

} // namespace

const ComponentType& Text::StaticType()
{
    static const ComponentType type = ComponentType::Define<Text>("Text");
    return type;
}

void Text::VisitFields(FieldVisitor& fields)
{
    fields.Field("text", text);
    fields.Field("color", color);
    fields.Field("fontSize", fontSize);
    // The alignment is visited by name; a name not in the table is logged and the previous
    // alignment stays.
    std::string anchor(anchorNames[static_cast<int>(alignment)]);
    fields.Field("alignment", anchor);
    const auto* named = std::find(std::begin(anchorNames), std::end(anchorNames), anchor);
    if (named == std::end(anchorNames)) {
        Log::Error("Text: unknown alignment '" + anchor + "'");
    } else {
        alignment = static_cast<TextAnchor>(named - std::begin(anchorNames));
    }
    fields.Field("raycastTarget", raycastTarget);
}

bool Text::Shows(const UiText& shown) const
{
    return shown.text == text && shown.color == color && shown.fontSize == fontSize && shown.alignment == alignment &&
           shown.enabled == enabled() && shown.raycastTarget == raycastTarget;
}

void Text::Push(UiSystem& ui, UiElementId target)
{
    UiElement& shown = *ui.Find(target);
    // Compared with what was last shown, not with the component's text, to tell who made the
    // change. If both sides changed since the last push, the interface's string wins.
    if (shown.text && shown.text->text != shownText) {
        text = shown.text->text;
        shownText = text;
    }
    if (shown.text && Shows(*shown.text)) {
        return;
    }
    shown.text = UiText{.text = text,
                        .color = color,
                        .fontSize = fontSize,
                        .alignment = alignment,
                        .enabled = enabled(),
                        .raycastTarget = raycastTarget};
    shownText = text;
}

} // namespace facility::ui
