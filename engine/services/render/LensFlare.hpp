#pragma once

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// A glow drawn over the picture where its object is in view.
class LensFlare final : public RenderComponent {
    FACILITY_COMPONENT(LensFlare)

    Color color{1.0F};
    float brightness = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(flareId); }
    void SyncToScene(RenderScene& scene) override;

private:
    LensFlareId flareId{};
};

} // namespace facility
