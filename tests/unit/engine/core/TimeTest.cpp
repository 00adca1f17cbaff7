/*
 * Checks how frame lengths turn into scaled time and a number of fixed steps. BeginFrame takes the
 * real seconds of a frame, limits them to a third of a second, applies the time scale and returns
 * how many 0.02 s steps are due, carrying the remainder over to later frames.
 */
#include "engine/core/Time.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace facility {
namespace {

TEST(Core_Time, FramesAndFixedSteps)
{
    struct Case {
        const char* name;
        float timeScale;
        std::vector<double> frames;
        int expectedSteps; // over all frames
        float lastDelta;
        float lastUnscaled;
    };
    // Six frames of 1/60 s make 0.1 s and so five steps, though one frame is shorter than a step.
    // The 2 s frame counts as 0.333 s, which holds 16 whole steps. At scale 100 two frames owe 200
    // steps, yet 32 are run.
    const Case cases[] = {
        {"one step per 0.02 s frame", 1.0F, std::vector<double>(50, 0.02), 50, 0.02F, 0.02F},
        {"60 Hz frames owe steps by the accumulator", 1.0F, std::vector<double>(6, 1.0 / 60.0), 5, 1.0F / 60.0F,
         1.0F / 60.0F},
        {"a long frame counts for a third of a second", 1.0F, {2.0}, 16, 1.0F / 3.0F, 1.0F / 3.0F},
        {"double speed doubles the steps", 2.0F, {0.02, 0.02}, 4, 0.04F, 0.02F},
        {"time scale 0 stops scaled time and fixed steps", 0.0F, {0.02, 0.5}, 0, 0.0F, 1.0F / 3.0F},
        {"catch-up is bounded even at the top speed", 100.0F, {0.02, 0.02}, 32, 2.0F, 0.02F},
    };
    for (const auto& c : cases) {
        Time time;
        time.SetTimeScale(c.timeScale);
        int steps = 0;
        for (const double frame : c.frames) {
            steps += time.BeginFrame(frame);
        }
        EXPECT_EQ(steps, c.expectedSteps) << c.name;
        EXPECT_FLOAT_EQ(time.deltaTime(), c.lastDelta) << c.name;
        EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), c.lastUnscaled) << c.name;
        EXPECT_EQ(time.frameCount(), static_cast<int>(c.frames.size())) << c.name;
    }
}

TEST(Core_Time, ClocksAndTheFixedStepView)
{
    Time time;
    time.SetTimeScale(0.5F);
    time.BeginFrame(0.1);
    time.BeginFrame(1.0);
    EXPECT_NEAR(time.time(), (0.1 + 1.0 / 3.0) * 0.5, 1e-6);
    EXPECT_NEAR(time.unscaledTime(), 0.1 + 1.0 / 3.0, 1e-6);
    // Real time adds the raw 0.1 + 1.0, whereas the two clocks above count the long frame as a
    // third.
    EXPECT_NEAR(time.realtimeSinceStartup(), 1.1, 1e-9);
    time.BeginFixedStep();
    // Between BeginFixedStep and EndFixedStep deltaTime reports the step length; afterwards the
    // frame's own 1/3 s at half speed is back.
    EXPECT_FLOAT_EQ(time.deltaTime(), Time::fixedDeltaTime);
    time.EndFixedStep();
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.5F / 3.0F);

    time.SetTimeScale(-1.0F);
    EXPECT_EQ(time.timeScale(), 0.0F);
    time.SetTimeScale(1000.0F);
    EXPECT_EQ(time.timeScale(), Time::maximumTimeScale);
}

} // namespace
} // namespace facility
