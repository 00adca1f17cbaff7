#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/UiElement.hpp"

namespace facility::ui {

// Makes its object's RectTransform the whole screen, the root of an interface drawn over every camera. With
// scale-with-screen-size, canvas units are scaled so that the reference resolution fills the screen.
class Canvas final : public Behaviour {
    FACILITY_COMPONENT(Canvas)

    bool scaleWithScreenSize = true;
    Vector2 referenceResolution{800.0F, 600.0F};
    // 0 matches the screen's width, 1 its height, values between blend the two.
    float matchWidthOrHeight = 0.0F;
    int sortingOrder = 0;

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] CanvasSettings Settings() const;
    // Screen pixels per canvas unit; 1 without an interface.
    [[nodiscard]] float scaleFactor();
    // Canvas units from the canvas's bottom-left corner for a screen point (icons that follow world objects).
    [[nodiscard]] Vector2 ScreenToCanvasPoint(const Vector2& screen);

protected:
    // A canvas is a RectTransform too; one is added when the object has none.
    void Awake() override;
};

} // namespace facility::ui
