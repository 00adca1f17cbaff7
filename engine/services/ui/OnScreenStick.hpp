#pragma once

#include <string>

#include "engine/services/ui/PointerEvents.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A drag area of the on-screen controls that feeds two axes. As a stick, the drag's offset from where the finger
// came down, over `range` canvas units, gives values in [-1, 1] held until the finger lifts ("Horizontal" and
// "Vertical"). As a look area, each frame's drag movement in pixels times `sensitivity` is added to the axes
// for that frame ("Mouse X" and "Mouse Y"). Values reach the game in the next frame.
class OnScreenStick final : public Widget, public PointerEvents {
    FACILITY_COMPONENT(OnScreenStick)

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 60.0F;
    bool look = false;
    float sensitivity = 0.1F;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& /*ui*/, UiElementId /*target*/) override {}

    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void OnDisable() override { Release(); }

private:
    void Release();
};

} // namespace facility::ui
