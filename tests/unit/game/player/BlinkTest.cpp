/*
 * Checks the blink meter as it runs down tick by tick, blinks, and refills, together with the
 * screen covers and the effects that change its pace. Time is advanced through the player rig, and
 * the run lengths are chosen to stop just before and just after an expected event. The opening
 * cover lasts about 3 s, which is why several tests first run 3.1 s. A blink also reaches outside
 * the meter: it opens a movement window for VYR-173 and lets expired eye drops release the blur.
 */
#include "game/player/Blink.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/entities/VYR173AI.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

class Meters_Blink : public testing::Test {
protected:
    void SetUp() override { rig.Frame(); }

    test::PlayerRig rig;
    // Bound to a member of rig, so rig has to be declared first: members are initialised in the
    // order of declaration.
    Blink& blink = *rig.blink;
};

TEST_F(Meters_Blink, TheOpeningCoverRefillsTheMeterAndAForcedBlinkFollows21TicksLater)
{
    rig.RunFor(2.9);
    EXPECT_LT(blink.m, Blink::Full) << "the opening cover does not pause the meter";
    EXPECT_TRUE(blink.blackScreen->activeSelf());
    rig.RunFor(0.2);
    EXPECT_EQ(blink.m, Blink::Full);
    EXPECT_FALSE(blink.blackScreen->activeSelf());

    // Ticks of 0.65 s go on from the start: the 20th after the refill empties the meter, the 21st blinks.
    rig.RunFor(13.0);
    EXPECT_FALSE(blink.blscreentime);
    EXPECT_EQ(test::PlayerRig::ShownPips(blink.meters), 0);
    rig.RunFor(0.2);
    EXPECT_TRUE(blink.blscreentime);
    // The pips are full again while the screen is still black: the refill comes with the start of
    // the blink, not its end.
    EXPECT_EQ(test::PlayerRig::ShownPips(blink.meters), 20);
    rig.RunFor(0.2);
    EXPECT_FALSE(blink.blscreentime);
    EXPECT_GT(blink.blTime, 0.0F) << "the black cover fades out";
}

TEST_F(Meters_Blink, TheTickLengthFollowsTheGasAndEyeDropFactors)
{
    struct Case {
        const char* name;
        float blinkEffect, eyeDrops;
        double seconds;
    };
    // The lengths fit 0.05 + 0.6 x BlinkEffect x EyeDropsEffect. Strong drops give 0.05 + 0.6 x 3
    // = 1.85 s, and gas leaves only the fixed 0.05 s.
    const Case cases[] = {
        {"default", 1.0F, 1.0F, 0.65},
        {"gas", 0.0F, 1.0F, 0.05},
        {"strong eye drops", 1.0F, 3.0F, 1.85},
        {"super eye drops", 1.0F, 900.0F, 540.05},
    };
    for (const Case& c : cases) {
        blink.BlinkEffect = c.blinkEffect;
        blink.EyeDropsEffect = c.eyeDrops;
        EXPECT_NEAR(blink.TickSeconds(), c.seconds, 1e-6) << c.name;
    }
}

TEST_F(Meters_Blink, GasBlinksAboutOnceASecondFor90TicksThenThePaceIsNormalAgain)
{
    rig.RunFor(3.1);
    blink.BlinkEffect = 0.0F;
    blink.BlinkEffectTimer = 90.0F;
    rig.RunFor(0.7); // the tick already waiting ends first
    const int before = blink.m;
    // Half a second is well short of the full cycle of about 21 ticks x 0.05 s, so the meter
    // cannot have come round to the same value.
    rig.RunFor(0.5);
    EXPECT_NE(blink.m, before) << "ticks of 0.05 s";
    // 90 ticks of 0.05 s take 4.5 s, so the gas has worn off by now and both values are back at
    // rest.
    rig.RunFor(5.0);
    EXPECT_FLOAT_EQ(blink.BlinkEffect, 1.0F);
    EXPECT_FLOAT_EQ(blink.BlinkEffectTimer, 0.0F);
}

TEST_F(Meters_Blink, AShortFadeEndingInsideALongOneRefillsEarlyAndTheLongOneStillEndsOnTime)
{
    rig.RunFor(3.1);
    blink.EnableBlackScreenForTime(7.5F);
    rig.RunFor(1.0);
    blink.m = 5;
    // Key down and key up in the same frame make a tap, which blinks at once whatever the meter
    // shows.
    rig.Frame({InputEvent::Key(KeyCode::Space, true), InputEvent::Key(KeyCode::Space, false)});
    EXPECT_EQ(blink.m, Blink::Full);
    rig.RunFor(0.25);
    EXPECT_FALSE(blink.blscreentime) << "the blink's end clears the cover early";
    // Set again by hand so that the end of the long cover can be seen. About 7.3 s of its 7.5 s
    // have passed at the next check and 7.6 s at the one after.
    blink.blscreentime = true;
    rig.RunFor(6.0);
    EXPECT_TRUE(blink.blscreentime);
    rig.RunFor(0.3);
    EXPECT_FALSE(blink.blscreentime);
    EXPECT_EQ(blink.m, Blink::Full);
}

// Each VYR-173 entity closes its own window 0.15 s after the blink and stops its mover then; one that may not
// move opens none (its own per-frame step holds its mover still).
TEST_F(Meters_Blink, ABlinkLetsEveryVYR173EntityMoveForItsWindow)
{
    struct Entity {
        VYR173AI* ai;
        VYR173Mover* mover;
    };
    std::vector<Entity> entities;
    for (const bool canMove : {true, true, false}) {
        GameObject& statue = rig.headless.scenes().CreateObject("173");
        auto& mover = statue.AddComponent<VYR173Mover>();
        auto& ai = statue.AddComponent<VYR173AI>();
        ai.canMove = canMove;
        // The flag and the target are set beforehand so that the changes show: the blink clears
        // the flag for entities that may move, and the end of the window clears the target.
        ai.horrorPlayed = true;
        mover.Destino = &rig.body->transform();
        entities.push_back({&ai, &mover});
    }
    rig.RunFor(3.1);
    rig.Frame({InputEvent::Key(KeyCode::Space, true), InputEvent::Key(KeyCode::Space, false)});
    for (const Entity& entity : entities) {
        EXPECT_EQ(entity.ai->MOVE, entity.ai->canMove);
        EXPECT_EQ(entity.ai->horrorPlayed, !entity.ai->canMove);
    }
    rig.RunFor(0.1);
    EXPECT_TRUE(entities.front().ai->MOVE) << "the window lasts 0.15 s";
    rig.RunFor(0.1);
    for (const Entity& entity : entities) {
        EXPECT_FALSE(entity.ai->MOVE);
        EXPECT_FALSE(entity.mover->Destino) << "the window's end stops the mover";
    }
}

TEST_F(Meters_Blink, AWhiteFadeCoversTheScreenAndFadesOutOverAFifthOfASecond)
{
    blink.EnableWhiteScreenForTime(1.0F);
    EXPECT_TRUE(blink.blscreentime);
    EXPECT_TRUE(blink.whiteScreen->activeSelf());
    rig.RunFor(1.02);
    EXPECT_FALSE(blink.blscreentime);
    EXPECT_GT(blink.whTime, 0.0F);
    rig.RunFor(0.3);
    EXPECT_LE(blink.whTime, 0.0F);
    EXPECT_TRUE(blink.whiteScreen->activeSelf()) << "the covers stay shown, transparent";
}

TEST_F(Meters_Blink, EyeDropsRunOutWithABlinkAndHandTheBlurBackToHealth)
{
    rig.health->noBlurChange = true;
    blink.EyeDropsEffect = 3.0F;
    blink.EyeDropsEffectTimer = 2.0F;
    blink.EyeDropsMotionBlur = true;
    // The tick already waiting still ends after 0.65 s, but it takes the new length of 1.85 s off
    // the timer. The next one comes 1.85 s later and takes the remaining 0.15 below zero, which
    // ends the effect.
    rig.RunFor(0.7); // the first tick: 2 - 1.85
    EXPECT_NEAR(blink.EyeDropsEffectTimer, 0.15F, 1e-5);
    rig.RunFor(1.9);
    EXPECT_FLOAT_EQ(blink.EyeDropsEffect, 1.0F);
    EXPECT_FALSE(rig.health->noBlurChange);
}

} // namespace
} // namespace facility
