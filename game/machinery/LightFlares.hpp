#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// A flicker on the lens flare of its object: every 0.05 to 0.1 s the flare turns a random shade of up to 0.3
// darker than its base colour, the same on red, green and blue. The settings switch it with its flare. Its draws
// come from the cosmetic generator, so a flickering light never changes the facility a seed builds.
class LightFlares final : public Behaviour {
    FACILITY_COMPONENT(LightFlares)

    Vector4 baseColor{1.0F};

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;

private:
    Routine Flicker();
};

} // namespace facility
