#include "engine/services/render/Light.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& Light::StaticType()
{
    static const ComponentType type = ComponentType::Define<Light>("Light");
    return type;
}

void Light::VisitFields(FieldVisitor& fields)
{
    std::string kind = type == LightType::Point ? "Point" : "Directional";
    fields.Field("type", kind);
    if (kind == "Point" || kind == "Directional") {
        type = kind == "Point" ? LightType::Point : LightType::Directional;
    } else {
        Log::Error("Light: unknown type '" + kind + "'");
    }
    fields.Field("color", color);
    fields.Field("intensity", intensity);
    fields.Field("range", range);
}

void Light::CreateEntry(RenderModule& module)
{
    lightId = module.scene().CreateLight({.enabled = false});
    module.Own(*this, lightId);
}

void Light::SyncToScene(RenderScene& scene)
{
    LightState* entry = scene.FindLight(lightId);
    if (entry == nullptr) {
        return;
    }
    *entry = {.enabled = IsDrawn(),
              .type = type,
              .position = transform().position(),
              .direction = transform().forward(),
              .color = color,
              .intensity = intensity,
              .range = range};
}

} // namespace facility
