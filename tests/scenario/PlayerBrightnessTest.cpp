// The brightness setting on the player's camera in a new game: the settings' pass once the level stands gives the
// camera's brightness pass the stored gamma.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/render/Camera.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_PlayerBrightness : public test::GameAppFixture {};

TEST_F(Scenario_PlayerBrightness, ThePlayersCameraShowsTheStoredGamma)
{
    std::ofstream(data.path() / "preferences.json")
        << R"({"format": 1, "ints": {}, "floats": {"screenGamma": 2.5}, "texts": {}})";
    StartNewGameUntilPlay();
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.2);
    const Camera* camera = Camera::main(scenes());
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->brightness.enabled);
    EXPECT_FLOAT_EQ(camera->brightness.intensity, 2.5F);
}

} // namespace
} // namespace facility
