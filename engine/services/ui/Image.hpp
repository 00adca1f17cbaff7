#pragma once

#include <string>

#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

// A sprite (or a plain colour) filling its rectangle.
class Image final : public Widget {
    FACILITY_COMPONENT(Image)

    // A texture name from the content's textures, shown whole; empty for a plain colour.
    std::string sprite;
    Color color{1.0F};
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& fields) override;
    void Push(UiSystem& ui, UiElementId target) override;

    // A sprite made in code (a content-pack picture); replaces the named one.
    void SetSprite(SpriteId picture);
    [[nodiscard]] SpriteId spriteId();
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

private:
    void Resolve();

    SpriteId shownSprite{};
    std::string resolvedName;
};

} // namespace facility::ui
