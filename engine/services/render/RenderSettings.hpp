#pragma once

#include "engine/services/render/RenderState.hpp"

namespace facility {

class SceneManager;

// What the game changes about the look of the whole scene and the display, reached from any component through
// its scene: `RenderSettings::Scene(scenes()).fogEndDistance = 350.0F;`. Each call throws MissingServiceError in
// an engine without a render module (the callback guard logs it).
class RenderSettings {
public:
    // Fog, ambient light, sky and shadows.
    [[nodiscard]] static SceneSettings& Scene(SceneManager& scenes);
    // Quality level, anti-aliasing, render scale and frame-rate target.
    [[nodiscard]] static QualitySettings& Quality(SceneManager& scenes);
    // The screen's drawable size in pixels.
    [[nodiscard]] static int ScreenWidth(SceneManager& scenes);
    [[nodiscard]] static int ScreenHeight(SceneManager& scenes);
};

} // namespace facility
