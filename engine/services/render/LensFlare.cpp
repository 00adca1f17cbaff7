/*
 * Puts a glow into the render scene for a component: CreateEntry makes the entry and keeps its id,
 * and each sync looks it up and overwrites it whole from the fields and the object's position.
 */
#include "engine/services/render/LensFlare.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& LensFlare::StaticType()
{
    static const ComponentType type = ComponentType::Define<LensFlare>("LensFlare");
    return type;
}

void LensFlare::VisitFields(FieldVisitor& fields)
{
    fields.Field("color", color);
    fields.Field("brightness", brightness);
}

void LensFlare::CreateEntry(RenderModule& module)
{
    // Stays disabled until a sync has given it a position.
    flareId = module.scene().CreateLensFlare({.enabled = false});
    module.Own(*this, flareId);
}

void LensFlare::SyncToScene(RenderScene& scene)
{
    LensFlareState* entry = scene.FindLensFlare(flareId);
    if (entry == nullptr) {
        return;
    }
    *entry = {.enabled = IsDrawn(), .position = transform().position(), .color = color, .brightness = brightness};
}

} // namespace facility
