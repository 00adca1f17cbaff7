#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The forced gaze, on the camera node: turns the player body toward a target (`toLook` + `offset`) and the
// camera node back to level, or holds the camera node at the fixed tilt `offset` (`test`).
class LookAtSomePoint final : public Behaviour {
    FACILITY_COMPONENT(LookAtSomePoint)

    Vector3 worldSpace = Vec3::zero;
    Vector3 offset = Vec3::zero;
    Handle<Transform> toLook;
    float speed = 5.0F;
    Handle<Transform> player;
    bool test = false;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void Update() override;
};

} // namespace facility
