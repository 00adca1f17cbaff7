#pragma once

#include "engine/services/ui/UiElement.hpp"

namespace facility::ui {

// Pointer events of the interface for a behaviour on an object with a RectTransform: derive from it beside
// Behaviour and override the events wanted. They reach the behaviour while it is enabled and its object active,
// each inside the callback guard; positions are screen pixels from the bottom left.
//
//     class SettingsDraggableButton final : public Behaviour, public ui::PointerEvents { ... };
class PointerEvents {
public:
    virtual ~PointerEvents() = default;

    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

} // namespace facility::ui
