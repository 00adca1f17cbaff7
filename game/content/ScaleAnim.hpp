#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// Grows its object to a size: every frame, while the local scale's x is below `maxSize`'s, `maxSize` times
// `speed` is added to the local scale (a fixed step per frame); then the component removes itself.
class ScaleAnim final : public Behaviour {
    FACILITY_COMPONENT(ScaleAnim)

    Vector3 maxSize{1.0F, 1.0F, 1.0F};
    float speed = 0.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Update() override;
};

} // namespace facility
