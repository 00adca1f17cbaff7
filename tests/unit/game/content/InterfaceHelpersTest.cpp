// The small interface helpers of the start-up scenes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ImageColor.hpp"
#include "game/content/Numerator.hpp"
#include "game/content/ScaleAnim.hpp"
#include "game/content/Timer.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Content_InterfaceHelpers, ScaleAnimGrowsAFixedStepPerFrameThenRemovesItself)
{
    test::HeadlessEngine headless;
    GameObject& object = headless.scenes().CreateObject("Logo");
    auto& grow = object.AddComponent<ScaleAnim>();
    grow.maxSize = {2.0F, 2.0F, 2.0F};
    grow.speed = 0.5F;
    headless.Step();
    EXPECT_EQ(object.transform().localScale(), Vector3(2.0F, 2.0F, 2.0F));
    // The frame that reaches the full size leaves the component attached; it is gone only after
    // the next one.
    EXPECT_NE(object.GetComponent<ScaleAnim>(), nullptr);
    headless.Step();
    EXPECT_EQ(object.transform().localScale(), Vector3(2.0F, 2.0F, 2.0F));
    EXPECT_EQ(object.GetComponent<ScaleAnim>(), nullptr);
}

TEST(Content_InterfaceHelpers, NumeratorCountersStopAtTheLimit)
{
    test::HeadlessEngine headless;
    auto& counters = headless.scenes().CreateObject("Counters").AddComponent<Numerator>();
    counters.k = 2;
    // One press more than the limit of 2, so the third call has to leave the count as it is.
    for (int press = 0; press < 3; ++press) {
        counters.Num();
        counters.Num2();
    }
    counters.Num1();
    EXPECT_EQ(counters.i, 2);
    EXPECT_EQ(counters.i1, 1);
    EXPECT_EQ(counters.i2, 2);
}

TEST(Content_InterfaceHelpers, TimerBlinksItsTextEveryOneAndAHalfSeconds)
{
    test::HeadlessEngine headless(0.01);
    GameObject& object = headless.scenes().CreateObject("PressAnyKey");
    auto& text = object.AddComponent<ui::Text>();
    auto& blink = object.AddComponent<Timer>();
    struct Moment {
        double at;
        bool shown;
    };
    // The switches are expected at 1.5, 3.0 and 4.5 s. Each moment lies 0.05 s, or five frames of
    // 0.01 s, before or after one of them, so rounding to whole frames does not change the result.
    const Moment moments[] = {{1.45, true}, {1.55, false}, {2.95, false}, {3.05, true}, {4.45, true}, {4.55, false}};
    double now = 0.0;
    for (const Moment& moment : moments) {
        // The moments are absolute times, so only the difference is run: 0.10 s from 1.45 to 1.55,
        // then 1.40 s to 2.95.
        headless.RunFor(moment.at - now);
        now = moment.at;
        EXPECT_EQ(text.enabled(), moment.shown) << moment.at << " s";
        EXPECT_EQ(blink.stat, moment.shown) << moment.at << " s";
    }
}

TEST(Content_InterfaceHelpers, ImageColorFlickersAfterASecondWithoutTouchingTheSharedStream)
{
    // Notes the first value that seed 5 gives and seeds again. A single draw from the shared
    // stream by the flicker would then make the last check of this test see another value.
    Random::InitState(5);
    const float expected = Random::value();
    Random::InitState(5);

    test::HeadlessEngine headless(0.02);
    GameObject& object = headless.scenes().CreateObject("Flicker");
    auto& image = object.AddComponent<ui::Image>();
    image.color = Color(0.2F, 0.3F, 0.4F, 1.0F);
    auto& flicker = object.AddComponent<ImageColor>();
    headless.RunFor(0.9);
    EXPECT_EQ(image.color, Color(0.2F, 0.3F, 0.4F, 1.0F)) << "the first change comes after a second";
    // Brings the total to 1.05 s, past the first change, so the frames sampled below all show a
    // flicker colour.
    headless.RunFor(0.15);

    std::vector<float> opacities;
    for (int frame = 0; frame < 100; ++frame) {
        headless.Step();
        // The colour set above is replaced by white; only the opacity still varies.
        EXPECT_EQ(Vector3(image.color), Vector3(1.0F, 1.0F, 1.0F));
        EXPECT_GE(image.color.a, 0.0F);
        EXPECT_LE(image.color.a, 1.0F);
        EXPECT_LE(flicker.TimeDown, 0.1F);
        // An opacity is recorded only when it differs from the one before, so the length of the
        // list counts the changes plus the first value seen.
        if (opacities.empty() || opacities.back() != image.color.a) {
            opacities.push_back(image.color.a);
        }
    }
    // Two seconds of changes every 0.05 to 0.1 s, counted in frames of 0.02 s.
    EXPECT_GE(opacities.size(), 15U);
    // At the shortest interval, 2 s / 0.05 s gives 40 changes, and the first value makes 41. At
    // 0.1 s there would be 20, fewer when the wait is rounded up to whole frames: 2 s / 0.12 s is
    // about 16, so 15 is a loose lower bound.
    EXPECT_LE(opacities.size(), 41U);
    EXPECT_EQ(Random::value(), expected) << "the flicker draws from the cosmetic stream only";
}

} // namespace
} // namespace facility
