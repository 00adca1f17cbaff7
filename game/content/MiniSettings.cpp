/*
 * Turns a stored switch into the render quality's target frame rate, 60 when on and 0 when off. A
 * change to fps_60 has no effect until ChangeSettings runs, which StaticType registers for calls
 * by name.
 */
#include "game/content/MiniSettings.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderSettings.hpp"

namespace facility {

namespace {
constexpr int HighFrameRate = 60;
}

const ComponentType& MiniSettings::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<MiniSettings>("MiniSettings").Method("ChangeSettings", &MiniSettings::ChangeSettings);
    return type;
}

void MiniSettings::VisitFields(FieldVisitor& fields) { fields.Field("fps_60", fps_60); }

void MiniSettings::ChangeSettings() { RenderSettings::Quality(scenes()).targetFrameRate = fps_60 ? HighFrameRate : 0; }

} // namespace facility
