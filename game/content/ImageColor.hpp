#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Flickers the interface image on its object: every 0.05 to 0.1 s (the first time after 1 s) it turns white
// with a random opacity. The draws come from the cosmetic generator, so a flicker never changes what a seed
// builds.
class ImageColor final : public Behaviour {
    FACILITY_COMPONENT(ImageColor)

    // Seconds to the next change.
    float TimeDown = 0.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void Update() override;
};

} // namespace facility
