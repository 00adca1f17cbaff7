#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class FirstPersonController;

// The console's free flight: with the character collider off, the movement axes move the player along the
// camera's forward and right by `speed` a frame (twice that while running).
class NoclipController final : public Behaviour {
    FACILITY_COMPONENT(NoclipController)

    // Some flight is on; the sprint meter does not drain meanwhile. Shared by the whole run.
    static bool en;

    Handle<FirstPersonController> fps;
    bool noclipEnabled = false;
    float speed = 0.25F;

    void VisitFields(FieldVisitor& fields) override;

    void EnableNoclip();
    void DisableNoclip();

protected:
    void Update() override;

private:
    void SetColliderEnabled(bool on);
};

} // namespace facility
