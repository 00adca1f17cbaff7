/*
 * Checks a component that moves a slider towards a target value by a repeating "updater" call. The
 * fixture puts both on one object and runs a step, so the mover has picked up its slider before a
 * target is set. The tests then advance time in steps of 0.01 s and look at the slider's value and
 * at whether the call is still scheduled.
 */
#include "game/content/SlideGUI.hpp"

#include <gtest/gtest.h>

#include "engine/services/ui/Slider.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// A progress bar of the resource-loading scenes: a 0..100 slider with the eased mover beside it.
struct ProgressBar {
    explicit ProgressBar(test::HeadlessEngine& headless)
    {
        GameObject& object = headless.scenes().CreateObject("Slid");
        bar = &object.AddComponent<ui::Slider>();
        bar->maxValue = 100.0F;
        glide = &object.AddComponent<SlideGUI>();
        headless.Step();
    }
    ui::Slider* bar = nullptr;
    SlideGUI* glide = nullptr;
};

TEST(Content_SlideGUI, GlidesTheSliderToTheValueInHundredthsAndStopsThere)
{
    test::HeadlessEngine headless(0.01);
    ProgressBar progress(headless);
    ASSERT_EQ(progress.glide->Slid.Get(), progress.bar) << "takes the slider on its object when it wakes";
    progress.bar->SetValue(20.0F);
    progress.glide->SetValue(70.0F);
    // A tenth of a second is ten steps, each a hundredth of the 50 between 20 and 70, so the bar
    // gains 5 and reads 25. The tolerance of 0.6 leaves room for one step of 0.5 more or less.
    headless.RunFor(0.1);
    EXPECT_NEAR(progress.bar->value(), 25.0F, 0.6F) << "ten steps of a hundredth of the way";
    EXPECT_TRUE(progress.glide->IsInvoking("updater"));

    headless.RunFor(1.0);
    EXPECT_EQ(progress.bar->value(), 70.0F);
    EXPECT_FALSE(progress.glide->IsInvoking("updater"));
    EXPECT_EQ(progress.glide->deltaT, 0.0F);
}

TEST(Content_SlideGUI, ANewValueRestartsTheGlideFromWhereTheBarIs)
{
    test::HeadlessEngine headless(0.01);
    ProgressBar progress(headless);
    progress.glide->SetValue(100.0F);
    headless.RunFor(0.5);
    const float halfway = progress.bar->value();
    progress.glide->SetValueFast(0.0F);
    EXPECT_EQ(progress.glide->TempInt, halfway);
    headless.RunFor(1.1);
    EXPECT_EQ(progress.bar->value(), 0.0F);
    EXPECT_FALSE(progress.glide->IsInvoking());
}

TEST(Content_SlideGUI, ATargetBeyondTheSlidersRangeEndsTheGlideAtTheEdge)
{
    test::HeadlessEngine headless(0.01);
    ProgressBar progress(headless);
    // The slider holds at its maximum of 100, so a glide that waited to read 250 would run on
    // forever.
    progress.glide->SetValue(250.0F);
    headless.RunFor(1.1);
    EXPECT_EQ(progress.bar->value(), 100.0F);
    EXPECT_FALSE(progress.glide->IsInvoking()) << "the glide stops although the slider never reads 250";
}

TEST(Content_SlideGUI, WithoutASliderTheGlideStopsAtOnce)
{
    test::HeadlessEngine headless(0.01);
    auto& glide = headless.scenes().CreateObject("Slid").AddComponent<SlideGUI>();
    headless.Step();
    glide.SetValue(50.0F);
    headless.RunFor(0.05);
    EXPECT_FALSE(glide.IsInvoking());
}

} // namespace
} // namespace facility
