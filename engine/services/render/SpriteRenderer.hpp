#pragma once

#include <string>

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// Draws a sprite at its object, facing along the object's -z axis.
class SpriteRenderer final : public RenderComponent {
    FACILITY_COMPONENT(SpriteRenderer)

    // A texture name from the content's textures, shown whole; or empty for none.
    std::string sprite;
    Color color{1.0F};

    void VisitFields(FieldVisitor& fields) override;

    // A sprite made in code (a downloaded picture); replaces the named one.
    void SetSprite(SpriteId picture);
    [[nodiscard]] SpriteId spriteId();
    [[nodiscard]] bool isVisible() const;

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(rendererId); }
    void SyncToScene(RenderScene& scene) override;

private:
    RendererId rendererId{};
    SpriteId shown{};
};

} // namespace facility
