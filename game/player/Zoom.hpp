#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Health;
class MotionBlur;

// The field-of-view sway, on the player object: near the VYR-173 entity (with a blur), while bleeding and at
// Gate A. Events fake a distance to the entity through `zoom` and `dist`.
class Zoom final : public Behaviour {
    FACILITY_COMPONENT(Zoom)

    static constexpr float RestingFieldOfView = 60.0F;

    float dist = 4.0F;
    float currentZoom = 0.0F;
    float currentBlur = 0.0F;
    Handle<MotionBlur> blur;
    // The VYR-173 entity, set by the entity when it starts.
    Handle<GameObject> vyr173;
    bool gateA = false;
    bool zoom = false;
    Handle<Health> health;

    void VisitFields(FieldVisitor& fields) override;

    void FakeZoom(float dis);
    // The field of view the sway set last.
    [[nodiscard]] float fieldOfView() const { return fov; }

protected:
    void Start() override;
    void Update() override;

private:
    void Sway(double t);
    [[nodiscard]] bool VYR173Captured() const;

    float fov = RestingFieldOfView;
};

} // namespace facility
