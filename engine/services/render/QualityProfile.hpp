#pragma once

namespace facility {

// What a quality level of the settings means to the renderer: how many lights reach one draw, which lights cast
// shadows and how sharp they are, and how much of the screen's resolution the scene is drawn at.
struct QualityProfile {
    int maxLightsPerDraw = 8;
    bool directionalShadows = true;
    int maxSpotShadows = 1;
    // The side in pixels of one light's square in the shadow map.
    int shadowResolution = 1024;
    // Multiplies the settings' own render scale.
    float renderScale = 1.0F;

    static constexpr int lowestLevel = 0;
    static constexpr int highestLevel = 4;
    // The most spot lights any level lets cast shadows at once.
    static constexpr int mostSpotShadows = 3;

    // Levels below the lowest read as the lowest, above the highest as the highest.
    [[nodiscard]] static QualityProfile ForLevel(int level);
};

} // namespace facility
