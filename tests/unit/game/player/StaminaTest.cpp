/*
 * Follows the sprint meter m through draining, exhaustion, refilling, a changed maximum and the
 * effects that alter its pace. Tests toggle running with a key tap and hold the forward axis while
 * frames advance, then compare m with the pips shown and with the controller's canrun. m is the
 * index of the last lit pip, so 19 is full with 20 pips, 0 still shows one and -1 shows none.
 */
#include "game/player/Stamina.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

class Meters_Stamina : public testing::Test {
protected:
    void SetUp() override
    {
        // One frame passes before the controller is linked, so the meter's components have already
        // run when the tests begin.
        rig.Frame();
        rig.stamina->Player = rig.controller;
    }

    void ToggleRun()
    {
        // Press and release arrive in the same frame: running is a toggle, so no key stays held
        // afterwards.
        rig.Frame({InputEvent::Key(KeyCode::LeftShift, true), InputEvent::Key(KeyCode::LeftShift, false)});
    }

    test::PlayerRig rig;
    Stamina& stamina = *rig.stamina;
    const std::vector<InputEvent> forward = {test::PlayerRig::Axis(Input::vertical, 1.0F)};
};

TEST_F(Meters_Stamina, RunningDrainsAPipAQuarterSecondUntilExhaustionThenRefillsIn12Seconds)
{
    ToggleRun();
    ASSERT_TRUE(stamina.run);
    EXPECT_TRUE(rig.controller->canrun);

    // At 0.25 s a pip, 19 ticks take m from 19 to 0 in 4.75 s, and the 20th is due only at 5 s.
    // 4.9 s falls between the two.
    rig.RunFor(4.9, forward);
    EXPECT_EQ(stamina.m, 0);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 1);
    rig.RunFor(0.25, forward);
    EXPECT_EQ(stamina.m, -1);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 0);
    // The tick after -1 does not go to -2 but drops straight to Exhausted, and this is what ends
    // the run.
    rig.RunFor(0.25, forward);
    EXPECT_EQ(stamina.m, Stamina::Exhausted);
    EXPECT_FALSE(stamina.run);
    EXPECT_FALSE(rig.controller->canrun);

    // From -5 the first pip comes back on the fifth refill tick of 0.5 s, the last one 19 ticks later.
    const double exhausted = rig.headless.time().time();
    ASSERT_TRUE(rig.headless.RunUntil([&] { return stamina.m == 0; }, 100));
    const double firstPip = rig.headless.time().time() - exhausted;
    // The refill tick may be partly through its 0.5 s when exhaustion comes, so five ticks take
    // between 2.0 and 2.5 s. The small margin absorbs rounding of the summed frame times.
    EXPECT_GT(firstPip, 2.0);
    EXPECT_LE(firstPip, 2.5 + 1e-6);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 1);
    rig.RunFor(9.0);
    EXPECT_EQ(stamina.m, Stamina::Full - 1);
    rig.RunFor(0.5);
    EXPECT_EQ(stamina.m, Stamina::Full);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 20);
}

TEST_F(Meters_Stamina, RunningWithoutADirectionNeitherDrainsNorRefills)
{
    // A value in mid-scale, so that either a drain or a refill would show.
    stamina.m = 10;
    ToggleRun();
    rig.RunFor(3.0);
    EXPECT_EQ(stamina.m, 10);
}

TEST_F(Meters_Stamina, AnEmptyMeterDoesNotToggleRunningButStopsTheController)
{
    stamina.m = 0;
    ToggleRun();
    EXPECT_FALSE(stamina.run);
    EXPECT_FALSE(rig.controller->canrun);
}

TEST_F(Meters_Stamina, TheMaximumHidesPipsAndRaisingItShowsTheFirstAtOnceAndTheRestByRefilling)
{
    stamina.ChangeMaxStamina(0);
    EXPECT_EQ(stamina.m, 0);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 0);
    rig.RunFor(2.0);
    EXPECT_EQ(stamina.m, 0) << "nothing refills above the maximum";

    // The first pip lights at once with m at 0, then two ticks of 0.5 s bring m to 2, which is
    // three pips.
    stamina.ChangeMaxStamina(19);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 1);
    rig.RunFor(1.0);
    EXPECT_EQ(stamina.m, 2);
    EXPECT_EQ(test::PlayerRig::ShownPips(stamina.meters), 3);
}

TEST_F(Meters_Stamina, ASlowerSyringeEffectLengthensTheDrainTickUntilItsTimerRunsOut)
{
    // The drain tick is divided by the factor: 0.25 s / 0.1 is 2.5 s. Two ticks fit, from 19 to
    // 17, where the normal pace would take at least ten.
    stamina.StaminaEffect = 0.1F;
    stamina.StaminaEffectTimer = 100.0F;
    ToggleRun();
    rig.RunFor(2.7, forward); // the tick already waiting ends at 0.25 s, the next one 2.5 s later
    EXPECT_EQ(stamina.m, 17);
    stamina.StaminaEffectTimer = 0.0F;
    rig.RunFor(1.0);
    EXPECT_FLOAT_EQ(stamina.StaminaEffect, 1.0F);
}

TEST_F(Meters_Stamina, AZeroEffectMakesTheSmallestDrainTickAndTheQuarterSecondReturnsWithTheFactor)
{
    stamina.StaminaEffect = 0.0F;
    stamina.StaminaEffectTimer = 0.0F; // the next effect tick, within a second, sets the factor back to 1
    ToggleRun();
    rig.RunFor(0.5, forward);
    // The first 0.25 s is still the old wait. The remaining 0.25 s holds five frames of 0.05 s,
    // each costing a pip.
    EXPECT_LE(stamina.m, Stamina::Full - 5) << "a pip every frame once the waiting quarter second ended";

    rig.RunFor(1.0); // running without a direction: the meter holds while the factor returns
    ASSERT_FLOAT_EQ(stamina.StaminaEffect, 1.0F);
    const int before = stamina.m;
    // The next second costs about four pips, so the meter must start high enough not to run into
    // exhaustion and spoil the count.
    ASSERT_GT(before, 5);
    rig.RunFor(1.0, forward);
    EXPECT_NEAR(before - stamina.m, 4, 1) << "a pip a quarter second again";
}

TEST_F(Meters_Stamina, SupermanKillsSixtySecondsAfterTheFirstCallEvenWhenSwitchedOff)
{
    ScopedLogCapture log;
    stamina.SuperMan(true);
    EXPECT_TRUE(rig.health->noBlurChange);
    EXPECT_FLOAT_EQ(rig.blur->blurAmount, 0.5F);
    rig.RunFor(30.0);
    stamina.SuperMan(true);
    stamina.SuperMan(false);
    // 30 s and 29.9 s make 59.9 s since the first call, and 0.2 s more crosses 60. A second call
    // that restarted the countdown would put the death at 90 s, and the switch-off does not cancel
    // it.
    rig.RunFor(29.9);
    EXPECT_FALSE(rig.health->dying());
    rig.RunFor(0.2);
    EXPECT_TRUE(rig.health->dying());
    EXPECT_EQ(rig.health->deathMSG, "game.superman.death");
}

} // namespace
} // namespace facility
