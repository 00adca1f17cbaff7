/*
 * Keeps one blur amount and passes it to the camera on the same object after the frame's updates.
 * Others may write the amount at any time; while the InPD fade runs, it is also lowered here each
 * frame until it reaches zero.
 */
#include "game/player/MotionBlur.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/RenderModule.hpp"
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

// From 0.9 at 0.03 a second the fade lasts 30 s. Calling it again starts the fade over.
void MotionBlur::InPD()
{
    blurAmount = PocketDimensionBlur;
    inPD = true;
}

void MotionBlur::Start()
{
    // The accumulation is a picture drawn into a texture each frame.
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (render != nullptr && !render->service().SupportsRenderTextures()) {
        SetEnabled(false);
    }
}

void MotionBlur::LateUpdate()
{
    if (inPD) {
        if (blurAmount > 0.0F) {
            blurAmount -= PocketDimensionFadePerSecond * time().deltaTime();
        }
        // Clearing noBlurChange ends the hold on Health's control of the blur, so it waits until
        // the fade is complete.
        if (blurAmount <= 0.0F) {
            if (Health* health = Health::instance.Get()) {
                health->noBlurChange = false;
            }
            blurAmount = 0.0F;
            inPD = false;
        }
    }
    // Limits values written from outside too: 1.0 becomes 0.92.
    blurAmount = std::clamp(blurAmount, 0.0F, MaximumBlur);
    if (Camera* camera = lens()) {
        // Set every frame, so the blur returns by itself when the component is enabled again after
        // OnDisable.
        camera->motionBlur.enabled = true;
        camera->motionBlur.blurAmount = blurAmount;
    }
}

void MotionBlur::OnDisable()
{
    // The renderer frees the camera's accumulated picture once its blur is off.
    if (Camera* camera = lens()) {
        camera->motionBlur.enabled = false;
    }
}

Camera* MotionBlur::lens() const { return GetComponent<Camera>(); }

} // namespace facility
