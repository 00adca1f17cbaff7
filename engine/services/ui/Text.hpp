#pragma once

#include <string>

#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A line or block of text in its rectangle.
class Text final : public Widget {
    FACILITY_COMPONENT(Text)

    std::string text;
    Color color{0.2F, 0.2F, 0.2F, 1.0F};
    float fontSize = 14.0F;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

private:
    // The element already shows this component as it is.
    [[nodiscard]] bool Shows(const UiText& shown) const;

    // What this component last showed, so that a text the interface wrote (a typed line, a dropdown caption)
    // is taken over instead of overwritten.
    std::string shownText;
};

} // namespace facility::ui
