#include "game/content/SlideGUI.hpp"

#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Content_SlideGUI, GlidesToTheValueInHundredthsAndStopsThere)
{
    test::HeadlessEngine headless(0.01);
    auto& slider = headless.scenes().CreateObject("Slid").AddComponent<SlideGUI>();
    headless.Step();
    slider.Slid = 20.0F;
    slider.SetValue(70.0F);
    headless.RunFor(0.1);
    EXPECT_NEAR(slider.Slid, 25.0F, 0.6F) << "ten steps of a hundredth of the way";
    EXPECT_TRUE(slider.IsInvoking("updater"));

    headless.RunFor(1.0);
    EXPECT_EQ(slider.Slid, 70.0F);
    EXPECT_FALSE(slider.IsInvoking("updater"));
    EXPECT_EQ(slider.deltaT, 0.0F);
}

TEST(Content_SlideGUI, ANewValueRestartsTheGlideFromWhereTheBarIs)
{
    test::HeadlessEngine headless(0.01);
    auto& slider = headless.scenes().CreateObject("Slid").AddComponent<SlideGUI>();
    headless.Step();
    slider.SetValue(100.0F);
    headless.RunFor(0.5);
    const float halfway = slider.Slid;
    slider.SetValueFast(0.0F);
    EXPECT_EQ(slider.TempInt, halfway);
    headless.RunFor(1.1);
    EXPECT_EQ(slider.Slid, 0.0F);
    EXPECT_FALSE(slider.IsInvoking());
}

} // namespace
} // namespace facility
