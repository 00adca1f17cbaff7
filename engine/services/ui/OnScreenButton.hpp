#pragma once

#include <string>

#include "engine/services/ui/PointerEvents.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A touch button of the on-screen controls: while a finger holds it, the game sees its key held, merged with
// the keyboard (GetKeyDown, GetKey and GetKeyUp of Input). Press and release reach the game in the next frame.
class OnScreenButton final : public Widget, public PointerEvents {
    FACILITY_COMPONENT(OnScreenButton)

    // A key name as KeyFromName reads it ("Space", "LeftShift", "Tab" ...).
    std::string key;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& /*ui*/, UiElementId /*target*/) override {}

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    // A button hidden while held lets its key go.
    void OnDisable() override;

private:
    void Send(bool down);

    bool held = false;
};

} // namespace facility::ui
