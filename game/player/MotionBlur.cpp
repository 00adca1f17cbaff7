#include "game/player/MotionBlur.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {
constexpr float PocketDimensionBlur = 0.9F;
constexpr float PocketDimensionFadePerSecond = 0.03F;
} // namespace

const ComponentType& MotionBlur::StaticType()
{
    static const ComponentType type = ComponentType::Define<MotionBlur>("MotionBlur").Method("InPD", &MotionBlur::InPD);
    return type;
}

void MotionBlur::VisitFields(FieldVisitor& fields)
{
    fields.Field("blurAmount", blurAmount);
    fields.Field("inPD", inPD);
    fields.Field("extraBlur", extraBlur);
}

void MotionBlur::InPD()
{
    blurAmount = PocketDimensionBlur;
    inPD = true;
}

void MotionBlur::LateUpdate()
{
    if (inPD) {
        if (blurAmount > 0.0F) {
            blurAmount -= PocketDimensionFadePerSecond * time().deltaTime();
        }
        if (blurAmount <= 0.0F) {
            if (Health* health = Health::instance.Get()) {
                health->noBlurChange = false;
            }
            blurAmount = 0.0F;
            inPD = false;
        }
    }
    blurAmount = std::clamp(blurAmount, 0.0F, MaximumBlur);
}

} // namespace facility
