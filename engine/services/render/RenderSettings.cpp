/*
 * Forwards each accessor to the scene of the render module, looked up again through the scene
 * manager's services on every call, so nothing is cached and the settings references point into
 * that scene.
 */
#include "engine/services/render/RenderSettings.hpp"

#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

namespace {

RenderScene& SceneOf(SceneManager& scenes) { return scenes.services().Get<RenderModule>().scene(); }

} // namespace

SceneSettings& RenderSettings::Scene(SceneManager& scenes) { return SceneOf(scenes).Settings(); }

QualitySettings& RenderSettings::Quality(SceneManager& scenes) { return SceneOf(scenes).Quality(); }

int RenderSettings::ScreenWidth(SceneManager& scenes) { return SceneOf(scenes).ScreenWidth(); }

int RenderSettings::ScreenHeight(SceneManager& scenes) { return SceneOf(scenes).ScreenHeight(); }

} // namespace facility
