/*
 * Keeps a camera's brightness pass in step with one number: Start takes the settings' value,
 * LateUpdate passes the current one on, and OnDisable switches the pass off. Without a camera on
 * the object nothing is passed on.
 */
#include "game/content/ScreenBrightness.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/content/Settings.hpp"

namespace facility {

const ComponentType& ScreenBrightness::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScreenBrightness>("ScreenBrightness");
    return type;
}

void ScreenBrightness::VisitFields(FieldVisitor& fields) { fields.Field("brightness", brightness); }

void ScreenBrightness::Start()
{
    // Without settings the component keeps the brightness it already has.
    if (const Settings* settings = Settings::instance.Get()) {
        brightness = settings->brightnessValue;
    }
}

void ScreenBrightness::LateUpdate()
{
    if (Camera* camera = gameObject().GetComponent<Camera>()) {
        camera->brightness.enabled = true;
        camera->brightness.intensity = brightness;
    }
}

void ScreenBrightness::OnDisable()
{
    // Left on, the pass would keep the last intensity it was given.
    if (Camera* camera = gameObject().GetComponent<Camera>()) {
        camera->brightness.enabled = false;
    }
}

} // namespace facility
