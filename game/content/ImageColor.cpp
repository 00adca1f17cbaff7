/*
 * Counts down by frame time and, at zero, gives the image a new opacity and draws the next delay.
 */
#include "game/content/ImageColor.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/Image.hpp"

namespace facility {

const ComponentType& ImageColor::StaticType()
{
    static const ComponentType type = ComponentType::Define<ImageColor>("ImageColor");
    return type;
}

void ImageColor::VisitFields(FieldVisitor& fields) { fields.Field("TimeDown", TimeDown); }

void ImageColor::Start() { TimeDown = 1.0F; }

void ImageColor::Update()
{
    // With 0.06 s left and frames of 0.016 s the rest goes 0.044, 0.028, 0.012, -0.004, so the
    // change comes on the fourth frame.
    if (TimeDown > 0.0F) {
        TimeDown -= time().deltaTime();
    }
    if (TimeDown > 0.0F) {
        return;
    }
    TimeDown = 0.0F;
    RandomStream& cosmetic = Random::Cosmetic();
    if (ui::Image* image = GetComponent<ui::Image>()) {
        image->color = Color(1.0F, 1.0F, 1.0F, cosmetic.Range(0.0F, 1.0F));
    }
    // The delay is drawn even when the object has no image.
    TimeDown = cosmetic.Range(0.05F, 0.1F);
}

} // namespace facility
