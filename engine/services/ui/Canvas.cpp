/*
 * Holds the settings of an interface root and converts between screen and canvas units. The
 * conversions go through the RectTransform on the same object to reach the interface and its
 * element. Awake adds that RectTransform if it is missing, and until there is an element both
 * conversions fall back to neutral results.
 */
#include "engine/services/ui/Canvas.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

const ComponentType& Canvas::StaticType()
{
    static const ComponentType type = ComponentType::Define<Canvas>("Canvas");
    return type;
}

void Canvas::VisitFields(FieldVisitor& fields)
{
    fields.Field("scaleWithScreenSize", scaleWithScreenSize);
    fields.Field("referenceResolution", referenceResolution);
    fields.Field("matchWidthOrHeight", matchWidthOrHeight);
    fields.Field("sortingOrder", sortingOrder);
}

CanvasSettings Canvas::Settings() const
{
    return {.scaleWithScreenSize = scaleWithScreenSize,
            .referenceResolution = referenceResolution,
            .matchWidthOrHeight = matchWidthOrHeight,
            .sortingOrder = sortingOrder};
}

void Canvas::Awake()
{
    if (GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

float Canvas::scaleFactor()
{
    // The interface pointer is used only when the element id is set, which also implies that the
    // RectTransform was found.
    RectTransform* rect = GetComponent<RectTransform>();
    UiSystem* ui = rect != nullptr ? rect->Interface() : nullptr;
    const UiElementId element = rect != nullptr ? rect->Element() : UiElementId{};
    return element ? ui->CanvasScale(element) : 1.0F;
}

Vector2 Canvas::ScreenToCanvasPoint(const Vector2& screen)
{
    RectTransform* rect = GetComponent<RectTransform>();
    UiSystem* ui = rect != nullptr ? rect->Interface() : nullptr;
    const UiElementId element = rect != nullptr ? rect->Element() : UiElementId{};
    // Without an element the point comes back unchanged, which agrees with scaleFactor returning
    // 1.
    return element ? ui->ScreenToCanvasPoint(element, screen) : screen;
}

} // namespace facility::ui
