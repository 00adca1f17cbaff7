#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

class Camera;

// The camera's blur: the weight of the accumulated earlier frames in the drawn picture. Health drives it
// unless `Health.noBlurChange` is set; after the pocket-dimension transfer it fades out on its own and then
// hands the blur back to health. It sits on the camera it blurs and hands that camera its amount every frame;
// a device that cannot draw into textures has no blur, and a switched-off blur gives up its accumulated picture.
class MotionBlur final : public Behaviour {
    FACILITY_COMPONENT(MotionBlur)

    static constexpr float MaximumBlur = 0.92F;

    float blurAmount = 0.8F;
    bool inPD = false;      // the pocket-dimension fade runs
    bool extraBlur = false; // an extra quarter-resolution pass

    void VisitFields(FieldVisitor& fields) override;

    // The pocket-dimension fade: 0.9, falling by 0.03 a second.
    void InPD();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    [[nodiscard]] Camera* lens() const;
};

} // namespace facility
