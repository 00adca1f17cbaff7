#include "engine/services/render/Light.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

namespace {
constexpr std::array<std::pair<std::string_view, LightType>, 3> lightTypes = {
    {{"Point", LightType::Point}, {"Directional", LightType::Directional}, {"Spot", LightType::Spot}}};
} // namespace

const ComponentType& Light::StaticType()
{
    static const ComponentType type = ComponentType::Define<Light>("Light");
    return type;
}

void Light::VisitFields(FieldVisitor& fields)
{
    std::string kind;
    for (const auto& [name, value] : lightTypes) {
        if (value == type) {
            kind = name;
        }
    }
    fields.Field("type", kind);
    const auto* known =
        std::find_if(lightTypes.begin(), lightTypes.end(), [&](const auto& entry) { return entry.first == kind; });
    if (known == lightTypes.end()) {
        Log::Error("Light: unknown type '" + kind + "'");
    } else {
        type = known->second;
    }
    fields.Field("color", color);
    fields.Field("intensity", intensity);
    fields.Field("range", range);
    fields.Field("spotAngle", spotAngle);
    fields.Field("shadows", shadows);
}

void Light::CreateEntry(RenderModule& module)
{
    lightId = module.scene().CreateLight({.enabled = false});
    syncedPoseStamp = NoPoseSynced;
    module.Own(*this, lightId);
}

void Light::SyncToScene(RenderScene& scene)
{
    LightState* entry = scene.FindLight(lightId);
    if (entry == nullptr) {
        return;
    }
    // A light that is not drawn keeps its last pose: room culling switches most lights off, and their poses
    // cost a walk up their parents each.
    if (!IsDrawn()) {
        entry->enabled = false;
        return;
    }
    // The pose is taken again only when this object or a parent moved: code may change the other fields at any
    // time, the pose costs a walk up the parents.
    const std::uint64_t poseStamp = transform().chainChangeStamp();
    const bool moved = poseStamp != syncedPoseStamp;
    syncedPoseStamp = poseStamp;
    *entry = {.enabled = true,
              .type = type,
              .position = moved ? transform().position() : entry->position,
              .direction = moved ? transform().forward() : entry->direction,
              .color = color,
              .intensity = intensity,
              .range = range,
              .spotAngle = spotAngle,
              .shadows = shadows};
}

} // namespace facility
