/*
 * Checks how lights are rated against a drawn box, how the strongest are chosen for it, and how
 * quality levels limit that work. LightInfluence gives a number, and above zero means the light
 * reaches the box. PickLights ranks the lights by influence and fills a list of indices into the
 * scene's light list, up to a given count. QualityProfile::ForLevel turns a level into limits such
 * as that count, which is 8 lights per draw at the highest level.
 */
#include "engine/services/render/LightSelection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/render/QualityProfile.hpp"

namespace facility {
namespace {

// A one-unit box at the origin, the thing being drawn.
const Bounds drawn{Vector3(0.0F), Vector3(1.0F)};

TEST(Render_LightSelection, InfluenceFollowsTypeRangeAndCone)
{
    struct Case {
        const char* name;
        LightState light;
        bool reaches;
    };
    // The box reaches 0.5 out from the origin. A light at height 6 is therefore 5.5 from its top
    // face and a range of 5 falls short, while one at height 3 is 2.5 away and reaches it. The
    // directional light stands 900 units off because its distance must not count.
    const Case cases[] = {
        {"point in range", {.position = {0.0F, 3.0F, 0.0F}, .range = 5.0F}, true},
        {"point out of range", {.position = {0.0F, 6.0F, 0.0F}, .range = 5.0F}, false},
        {"point inside the box", {.position = {0.0F, 0.2F, 0.0F}, .range = 1.0F}, true},
        {"disabled", {.enabled = false, .position = {0.0F, 3.0F, 0.0F}, .range = 5.0F}, false},
        {"black", {.position = {0.0F, 3.0F, 0.0F}, .color = {0.0F, 0.0F, 0.0F, 1.0F}, .range = 5.0F}, false},
        {"directional far away", {.type = LightType::Directional, .position = {0.0F, 900.0F, 0.0F}}, true},
        {"spot facing the box",
         {.type = LightType::Spot, .position = {0.0F, 4.0F, 0.0F}, .direction = {0.0F, -1.0F, 0.0F}, .range = 8.0F},
         true},
        {"spot facing away",
         {.type = LightType::Spot, .position = {0.0F, 4.0F, 0.0F}, .direction = {0.0F, 1.0F, 0.0F}, .range = 8.0F},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LightInfluence(c.light, drawn) > 0.0F, c.reaches) << c.name;
    }
    const LightState near{.position = {0.0F, 2.0F, 0.0F}, .range = 10.0F};
    const LightState far{.position = {0.0F, 7.0F, 0.0F}, .range = 10.0F};
    // Same place and range as far, so the intensity of 8 alone lifts it past near.
    const LightState bright{.position = {0.0F, 7.0F, 0.0F}, .intensity = 8.0F, .range = 10.0F};
    EXPECT_GT(LightInfluence(near, drawn), LightInfluence(far, drawn));
    EXPECT_GT(LightInfluence(bright, drawn), LightInfluence(near, drawn))
        << "a strong light far off outweighs a weak one";
}

TEST(Render_LightSelection, PicksTheStrongestWithinTheCount)
{
    // Twelve lights in a row along x, each a unit further than the last; the fifth is switched off and the tenth is
    // out of range of the box.
    std::vector<LightState> lights;
    for (int i = 0; i < 12; ++i) {
        lights.push_back({.position = {static_cast<float>(i) + 1.0F, 0.0F, 0.0F}, .range = 20.0F});
    }
    lights[4].enabled = false;
    lights[9].range = 1.0F;
    // Both vectors go into the next calls as they are, so PickLights has to drop old results: the
    // call with a count of 0 starts with eight indices in picked and must leave none.
    std::vector<std::pair<float, std::size_t>> scratch;
    std::vector<std::size_t> picked;
    PickLights(lights, drawn, 8, scratch, picked);
    EXPECT_EQ(picked, (std::vector<std::size_t>{0, 1, 2, 3, 5, 6, 7, 8}));

    PickLights(lights, drawn, 0, scratch, picked);
    EXPECT_TRUE(picked.empty());
    // One light stands 3 units out along x, the other 3 along y, so the symmetric box rates them
    // alike.
    lights = {{.position = {3.0F, 0.0F, 0.0F}, .range = 20.0F}, {.position = {0.0F, 3.0F, 0.0F}, .range = 20.0F}};
    PickLights(lights, drawn, 8, scratch, picked);
    EXPECT_EQ(picked, (std::vector<std::size_t>{0, 1})) << "equal influence keeps the scene's order";
}

TEST(Render_QualityProfile, LevelsGiveLessToTheLowerOnes)
{
    // Stops one short of the highest level because the body also reads level + 1. Equal limits
    // pass, so neighbouring levels may share a value.
    for (int level = QualityProfile::lowestLevel; level < QualityProfile::highestLevel; ++level) {
        const QualityProfile lower = QualityProfile::ForLevel(level);
        const QualityProfile higher = QualityProfile::ForLevel(level + 1);
        const std::string name = "level " + std::to_string(level);
        EXPECT_LE(lower.maxLightsPerDraw, higher.maxLightsPerDraw) << name;
        EXPECT_LE(lower.maxSpotShadows, higher.maxSpotShadows) << name;
        EXPECT_LE(lower.shadowResolution, higher.shadowResolution) << name;
        EXPECT_LE(lower.renderScale, higher.renderScale) << name;
    }
    const QualityProfile lowest = QualityProfile::ForLevel(-3);
    EXPECT_FALSE(lowest.directionalShadows) << "out of range reads as the lowest";
    EXPECT_EQ(lowest.maxSpotShadows, 0);
    EXPECT_LT(lowest.renderScale, 1.0F);
    const QualityProfile highest = QualityProfile::ForLevel(99);
    EXPECT_EQ(highest.maxLightsPerDraw, 8);
    EXPECT_EQ(highest.maxSpotShadows, QualityProfile::mostSpotShadows);
}

} // namespace
} // namespace facility
