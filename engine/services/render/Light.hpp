#pragma once

#include <cstdint>

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// A light at its object's position (point), along its forward axis (directional), or both (spot: a cone about the
// forward axis, spotAngle degrees wide).
class Light final : public RenderComponent {
    FACILITY_COMPONENT(Light)

    LightType type = LightType::Point;
    Color color{1.0F};
    float intensity = 1.0F;
    float range = 10.0F;
    float spotAngle = 30.0F;
    bool shadows = false;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(lightId); }
    void SyncToScene(RenderScene& scene) override;

private:
    LightId lightId{};
    // The transform stamp the entry's position and direction were taken at; NoPoseSynced before the first sync.
    static constexpr std::uint64_t NoPoseSynced = ~std::uint64_t{0};
    std::uint64_t syncedPoseStamp = NoPoseSynced;
};

} // namespace facility
