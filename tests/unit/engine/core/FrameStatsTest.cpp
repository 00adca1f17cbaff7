/*
 * Feeds hand-picked phase times in seconds to FrameStats and checks the millisecond figures it
 * gives back, first through its getters and then through its JSON text. Times gather in the
 * current frame until EndFrame closes it, so means and longest values are per frame, not per Add
 * call.
 */
#include "engine/core/FrameStats.hpp"

#include <gtest/gtest.h>

#include "engine/core/Json.hpp"

namespace facility {
namespace {

using Phase = FrameStats::Phase;

TEST(Core_FrameStats, EachPhaseHasItsMeanAndLongestFrameAndNestedTimeLeavesTheOuterPhase)
{
    FrameStats stats;
    stats.Add(Phase::Update, 0.002);
    stats.Add(Phase::Update, 0.001); // a phase may be timed more than once in a frame
    stats.Add(Phase::Draw, 0.004);
    // The 1 ms goes to RenderSync and comes off Draw, so Draw keeps 4 - 1 = 3 ms.
    stats.Nested(Phase::RenderSync, Phase::Draw, 0.001);
    stats.EndFrame();
    stats.Add(Phase::Update, 0.001);
    stats.EndFrame();

    EXPECT_EQ(stats.frames(), 2);
    // Update took 2 + 1 = 3 ms in the first frame and 1 ms in the second, so the mean is 4 / 2 = 2
    // ms.
    EXPECT_DOUBLE_EQ(stats.MeanMilliseconds(Phase::Update), 2.0);
    EXPECT_DOUBLE_EQ(stats.LongestMilliseconds(Phase::Update), 3.0);
    EXPECT_DOUBLE_EQ(stats.LongestMilliseconds(Phase::Draw), 3.0) << "the render sync is not drawing";
    EXPECT_DOUBLE_EQ(stats.LongestMilliseconds(Phase::RenderSync), 1.0);
    EXPECT_DOUBLE_EQ(stats.MeanMilliseconds(Phase::Navigation), 0.0);
}

TEST(Core_FrameStats, TheFiguresReadBackAsJsonWithEveryPhase)
{
    FrameStats stats;
    stats.Add(Phase::FixedStep, 0.0005);
    stats.EndFrame();
    const auto json = Json::Parse(stats.ToJson(104.5));
    ASSERT_TRUE(json.ok()) << json.error();
    EXPECT_EQ(json->GetInt("frames"), 1);
    EXPECT_FLOAT_EQ(json->GetFloat("peakResidentMB"), 104.5F);
    const Json phases = json->Get("phases");
    for (const char* name : {"fixedStep", "update", "lateUpdate", "animation", "navigation", "renderSync", "draw"}) {
        EXPECT_TRUE(phases.Get(name).Has("meanMs")) << name;
        EXPECT_TRUE(phases.Get(name).Has("longestMs")) << name;
    }
    EXPECT_FLOAT_EQ(phases.Get("fixedStep").GetFloat("meanMs"), 0.5F);
    EXPECT_TRUE(json->Get("frame").Has("longestMs")) << "the whole frame";
    EXPECT_TRUE(Json::Parse(stats.ToJson(std::nullopt))->Get("peakResidentMB").IsNull())
        << "when the system does not say";
    // A system that reports no figure turns into 0.0 here and fails the check.
    EXPECT_GT(FrameStats::PeakResidentMegabytes().value_or(0.0), 1.0) << "this test runs in some memory";
}

} // namespace
} // namespace facility
