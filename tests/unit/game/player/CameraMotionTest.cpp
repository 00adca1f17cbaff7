/*
 * Checks what moves or alters the player's view: walking speed and head bob, the death fall,
 * shakes, field of view, blur and fog. Most tests set the state of the rig's components directly,
 * run a few frames and read the camera or controller values back. Frames last 0.05 s, which
 * explains several tolerances. Blur is shared by a number of effects, so the tests also check that
 * an effect lets go of it when it ends. The fog's reasons are shared too, through static calls
 * that outlast a single player object.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/Zoom.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

class Camera_Motion : public testing::Test {
protected:
    void SetUp() override { rig.Frame(); }

    test::PlayerRig rig;
    AnimTest& motion = *rig.motion;
};

TEST_F(Camera_Motion, TheSpeedRuleFollowsBloodLossCrouchingAndSuperman)
{
    struct Case {
        const char* name;
        bool crouch, superman;
        float bloodloss;
        // Full bleeding brings walking from 3 down to 1.7, so half way gives 2.35. A bleeding
        // player runs at 2.3 times the walking speed: 2.35 x 2.3 = 5.405 and 1.7 x 2.3 = 3.91.
        // Crouching has one speed for both, falling from 1.5 towards 0 but held at 0.25.
        float walk, run;
    };
    // At game time 0 the pulse of the head sway is 0, so only the blend of the rule shows.
    const Case cases[] = {
        {"standing", false, false, 0.0F, 3.0F, 7.0F},
        {"standing, superman", false, true, 30.0F, 6.0F, 14.0F},
        {"standing, bleeding half way", false, false, 25.0F, 2.35F, 5.405F},
        {"standing, bleeding heavily", false, false, 60.0F, 1.7F, 3.91F},
        {"crouched", true, false, 0.0F, 1.5F, 1.5F},
        {"crouched, bleeding half way", true, false, 25.0F, 0.75F, 0.75F},
        {"crouched, bleeding heavily, never below a quarter", true, false, 60.0F, 0.25F, 0.25F},
    };
    // The rows share one rig, which works because each sets all three inputs again. Superman
    // doubles the healthy speeds and makes the blood loss of 30 irrelevant.
    for (const Case& c : cases) {
        motion.crouch = c.crouch;
        rig.stamina->superman = c.superman;
        rig.health->Bloodloss = c.bloodloss;
        motion.ApplySpeedRule(*rig.controller, 0.0);
        EXPECT_NEAR(rig.controller->m_WalkSpeed, c.walk, 1e-5) << c.name;
        EXPECT_NEAR(rig.controller->m_RunSpeed, c.run, 1e-5) << c.name;
    }
}

TEST_F(Camera_Motion, TheHeadBobStepsOnEveryPeakOfTheRoll)
{
    EXPECT_NEAR(AnimTest::sinSpeed(0.4, 0.0025F, 1.6F, 0.0F) * 150.0F, 1.4726F, 1e-3) << "walking reaches 1.47";
    rig.controller->m_CurrentSpeed = 3.0F;
    rig.controller->speedd = 3.0F;
    int steps = 0;
    for (int frame = 0; frame < 80; ++frame) { // 4 s of walking
        motion.walk = true;
        const bool before = motion.played;
        rig.Frame();
        // Counts only the change from not played to played, so a flag that stays set for several
        // frames is one step. 80 frames of 0.05 s at 0.8 s a step make 5.
        steps += !before && motion.played ? 1 : 0;
    }
    EXPECT_EQ(steps, 5) << "a step every 0.8 s";
}

TEST_F(Camera_Motion, ASpeedOfZeroLeavesTheHeadWhereItCanBe)
{
    rig.controller->m_CurrentSpeed = 0.0F;
    rig.controller->speedd = 0.0F;
    rig.controller->m_WalkSpeed = 0.0F;
    motion.walk = true;
    rig.stamina->superman = false;
    rig.RunFor(0.5);
    const Vector3 head = motion.transform().localPosition();
    // A float division of zero by zero gives NaN without any error, and NaN would spread through
    // the head's position, so it has to be asked for explicitly.
    EXPECT_FALSE(std::isnan(head.y));
}

TEST_F(Camera_Motion, TheDeathFallTiltsAndSinksTheCameraAndASecondDeathRestartsItTheSameWay)
{
    // A single answer for two deaths: the first draws the direction of the fall, and the second
    // must reuse it.
    ScriptedDrawSource draws{1};
    ScopedDrawSource scripted(Random::Shared(), draws);
    motion.Death();
    rig.RunFor(0.6);
    EXPECT_GE(motion.deathAngle, 90.0F);
    // The fall turns 175 degrees a second, or 8.75 a frame, and stops in the first frame that
    // reaches 90. It can overshoot by one frame's turn at most; from 0 it stops at 96.25, and the
    // camera's height is then 1 - 0.011 x 96.25, about -0.06.
    EXPECT_LT(motion.deathAngle, 90.0F + 175.0F * 0.05F + 1e-3F);
    EXPECT_FLOAT_EQ(motion.deathPos, -1.0F);
    EXPECT_TRUE(rig.gaze->test);
    EXPECT_NEAR(rig.gaze->offset.x, -motion.deathAngle, 1e-4);
    EXPECT_NEAR(rig.controller->m_Camera->localPosition().y, 1.0F - 0.011F * motion.deathAngle, 1e-5);

    motion.Death();
    rig.Frame();
    // One frame after the restart the angle is about 8.75, so it began again from 0 and did not go
    // on from the first fall.
    EXPECT_LT(motion.deathAngle, 10.0F);
    EXPECT_FLOAT_EQ(motion.deathPos, -1.0F) << "no second draw: the direction stays";

    motion.Return();
    rig.Frame();
    EXPECT_FALSE(rig.gaze->test);
    EXPECT_EQ(rig.controller->m_Camera->localPosition(), Vec3::up);
}

TEST_F(Camera_Motion, HeavyBloodLossKeepsThePlayerCrouched)
{
    rig.health->Bloodloss = 60.0F;
    motion.crouch = true;
    rig.Frame({InputEvent::Key(KeyCode::LeftControl, true), InputEvent::Key(KeyCode::LeftControl, false)});
    EXPECT_TRUE(motion.crouch);
    // The limit itself counts as heavy: at 60 the crouch key cannot make the player stand up, at
    // 59 it can.
    rig.health->Bloodloss = 59.0F;
    rig.Frame();
    rig.Frame({InputEvent::Key(KeyCode::LeftControl, true), InputEvent::Key(KeyCode::LeftControl, false)});
    EXPECT_FALSE(motion.crouch);
}

TEST_F(Camera_Motion, ChangeRotationHoldsAFixedHeadRoll)
{
    motion.Death();
    motion.ChangeRotation(15.0F);
    // The fall has to be called off, or its own turning would go on changing the roll that was
    // just set.
    EXPECT_FALSE(motion.death);
    EXPECT_NEAR(motion.transform().localEulerAngles().z, 15.0F, 1e-3);
}

TEST_F(Camera_Motion, TwoShakesAddUpAndDecayWithTheirRemainingTime)
{
    rig.shake->ShakeCamera(2.0F, 0.1F);
    rig.Frame();
    rig.shake->ShakeCamera(2.0F, 0.1F);
    // The first shake has lost a little of its 2.0 in one frame, so the sum lies just under 4. A
    // replacement would give 2 and no decay exactly 4.
    EXPECT_GT(rig.shake->shakeAmount, 3.5F);
    EXPECT_LT(rig.shake->shakeAmount, 4.0F);
    const float started = rig.shake->shakeAmount;
    rig.RunFor(1.0);
    EXPECT_LT(rig.shake->shakeAmount, started);
    EXPECT_TRUE(rig.shake->isRunning) << "the duration falls by the frame time's share each frame";
    // The duration shrinks by a share of itself and not by a fixed step, so two shakes of 0.1
    // outlast the second above and need a long run to end. The rotation must then be exactly at
    // rest, with no leftover tilt.
    rig.RunFor(100.0);
    EXPECT_FALSE(rig.shake->isRunning);
    EXPECT_EQ(rig.shake->transform().localRotation(), IdentityRotation());
}

TEST_F(Camera_Motion, NearVYR173TheFieldOfViewSwaysAndTheBlurRises)
{
    Zoom& zoom = rig.body->AddComponent<Zoom>();
    zoom.blur = rig.blur;
    GameObject& vyr173 = rig.headless.scenes().CreateObject("VYR173");
    vyr173.transform().SetPosition({2.0F, 0.0F, 0.0F});
    zoom.vyr173 = &vyr173;
    rig.Frame();
    rig.Frame();
    EXPECT_NEAR(zoom.currentZoom, 5.4F, 0.05F);
    EXPECT_NEAR(rig.blur->blurAmount, 0.5F, 1e-4);
    // The sway takes up to 5.4 / 1.5 = 3.6 degrees off the resting 60, so the view never drops
    // below about 56.4; the extra 0.1 is tolerance.
    EXPECT_GE(zoom.fieldOfView(), 60.0F - 5.4F / 1.5F - 0.1F);

    vyr173.transform().SetPosition({10.0F, 0.0F, 0.0F});
    rig.Frame();
    EXPECT_EQ(zoom.fieldOfView(), Zoom::RestingFieldOfView);
    EXPECT_EQ(rig.blur->blurAmount, 0.0F) << "back at rest once";
    // Plays the part of another effect that writes the blur. Zoom resets it once when VYR-173 gets
    // out of range, and doing so in every frame would wipe this value.
    rig.blur->blurAmount = 0.3F;
    rig.Frame();
    EXPECT_FLOAT_EQ(rig.blur->blurAmount, 0.3F) << "later frames leave the blur to others";
}

TEST_F(Camera_Motion, TheFogIsOffWhileAnyReasonHoldsAndClearedWithANewLevel)
{
    NullPlatformService platform{"/tmp"};
    (void)platform.Start({.width = 80, .height = 60});
    RenderModule render(rig.headless.scenes(), platform, std::make_unique<NullRenderService>(), "data");
    rig.headless.engine().AddHooks(render);
    SceneSettings& scene = RenderSettings::Scene(rig.headless.scenes());
    rig.headless.scenes().CreateObject("Player").AddComponent<PlayerFog>();

    PlayerFog::Add("nvgoggles");
    // Adding a reason twice counts once, so the single Remove below is enough to clear it. With a
    // counter the fog would still be off after both removals.
    PlayerFog::Add("nvgoggles");
    PlayerFog::Add("IntroSeq");
    PlayerFog::Remove("nvgoggles");
    EXPECT_FALSE(PlayerFog::FogOn());
    EXPECT_FALSE(scene.fog) << "one reason still holds";
    PlayerFog::Remove("IntroSeq");
    EXPECT_TRUE(PlayerFog::FogOn());
    EXPECT_TRUE(scene.fog);

    // This reason is left in place on purpose. It belongs to no particular player object, so
    // without the clearing done for the new player it would keep the fog off in the next level.
    PlayerFog::Add("PDtrenches");
    EXPECT_FALSE(scene.fog);
    rig.headless.scenes().CreateObject("NextLevelPlayer").AddComponent<PlayerFog>();
    EXPECT_TRUE(PlayerFog::FogOn());
    EXPECT_TRUE(scene.fog) << "a new level's player starts with the fog on";
}

TEST_F(Camera_Motion, ThePocketDimensionBlurFadesOutAndHandsTheBlurBack)
{
    rig.health->noBlurChange = true;
    rig.blur->InPD();
    rig.RunFor(10.0);
    EXPECT_NEAR(rig.blur->blurAmount, 0.6F, 0.01F);
    // The blur is still clearly visible after 10 s and has to be over by 30.5 s, when the hold on
    // it must be released for the health effects.
    rig.RunFor(20.5);
    EXPECT_FALSE(rig.blur->inPD);
    EXPECT_FALSE(rig.health->noBlurChange);
}

TEST(Camera_FovKick, ARunWidensTheViewBy3DegreesOverASecondAndItsEndNarrowsItBack)
{
    // The run without the kick is the control: the same input must leave the view at 60 degrees
    // throughout.
    for (const bool kick : {false, true}) {
        test::PlayerRig rig;
        Camera& lens = rig.controller->m_Camera->gameObject().AddComponent<Camera>();
        lens.fieldOfView = 60.0F;
        rig.controller->m_UseFovKick = kick;
        rig.Frame();
        rig.stamina->Player = rig.controller;
        const InputEvent forward = test::PlayerRig::Axis(Input::vertical, 1.0F);
        // Shift pressed and released in one frame switches running on or off. Forward is passed
        // again with each later run, so the player keeps moving.
        const std::vector<InputEvent> toggleRun = {forward, InputEvent::Key(KeyCode::LeftShift, true),
                                                   InputEvent::Key(KeyCode::LeftShift, false)};
        rig.Frame(toggleRun);
        ASSERT_TRUE(rig.stamina->run);
        rig.RunFor(0.5, {forward});
        // Half a second is half of the 3 degree change. One frame moves the view by 0.15 degrees,
        // so the tolerance of 0.2 allows for a frame more or less.
        EXPECT_NEAR(lens.fieldOfView, kick ? 61.5F : 60.0F, 0.2F) << "kick " << kick;
        rig.RunFor(1.0, {forward});
        EXPECT_FLOAT_EQ(lens.fieldOfView, kick ? 63.0F : 60.0F) << "kick " << kick;
        rig.Frame(toggleRun);
        rig.RunFor(0.5, {forward});
        EXPECT_NEAR(lens.fieldOfView, kick ? 61.5F : 60.0F, 0.2F) << "kick " << kick;
        rig.RunFor(0.6, {forward});
        EXPECT_FLOAT_EQ(lens.fieldOfView, 60.0F) << "kick " << kick;
    }
}

} // namespace
} // namespace facility
