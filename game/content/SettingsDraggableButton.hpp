#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/PointerEvents.hpp"

namespace facility {

namespace ui {
class Button;
class Slider;
} // namespace ui

// A copy of a touch button on the layout page: dragged to move it, scaled by the page's one slider and put
// back by its one reset button. Both act on the copy dragged last. What it stores reaches the in-game button of
// the same name (GameInputButton).
class SettingsDraggableButton final : public Behaviour, public ui::PointerEvents {
    FACILITY_COMPONENT(SettingsDraggableButton)

    std::string buttonName;
    Vector2 buttonPos{0.0F};
    Vector2 addPos{0.0F};
    Vector2 defPos{0.0F};
    Vector2 defScale{1.0F};
    Handle<ui::Slider> scaleSlider;
    Handle<ui::Button> resetButton;

    void VisitFields(FieldVisitor& fields) override;

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    void changeScale(float value);
    void reset();

protected:
    void Start() override;
};

} // namespace facility
