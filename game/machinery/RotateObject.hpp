#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Turns its object about its own axes every frame: the rates are the axis weights (degrees per second) times a
// speed factor that others change while it runs (a fan ramping up, a helicopter's spin).
class RotateObject final : public Behaviour {
    FACILITY_COMPONENT(RotateObject)

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float speed = 1.0F;
    float rot1 = 0.0F;
    float rot2 = 0.0F;
    float rot3 = 0.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    void TakeRates();
};

} // namespace facility
