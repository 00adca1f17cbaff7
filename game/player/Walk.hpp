#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AnimTest;
class FirstPersonController;
class Stamina;

// Tells the camera motion on its object whether the player moves, and gives it the bob of running or walking.
class Walk final : public Behaviour {
    FACILITY_COMPONENT(Walk)

    Handle<Stamina> stamina;
    Handle<FirstPersonController> fpc;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void Update() override;
};

} // namespace facility
