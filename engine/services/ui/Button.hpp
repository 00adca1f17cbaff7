#pragma once

#include <string>
#include <vector>

#include "engine/services/ui/UiListeners.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// Clicked when a press is released over it. A click calls the methods bound in data, then the listeners added
// in code.
class Button final : public Widget {
    FACILITY_COMPONENT(Button)

    bool interactable = true;
    // Bound in data, pair by pair: on a click the method "Type.Method" (registered with its type) runs on the
    // first component of that type on the object.
    std::vector<Handle<GameObject>> onClickTargets;
    std::vector<std::string> onClickMethods;
    // Listeners added in code; RemoveAllListeners leaves the data bindings alone.
    Listeners<> onClick{"Button", "onClick"};

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    // What a click does; the interface calls it.
    void Press();
};

} // namespace facility::ui
