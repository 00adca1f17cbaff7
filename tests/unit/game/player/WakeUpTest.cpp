/*
 * Covers waking up in the intro, from both ends. The fixture builds a WakeUp with its animation
 * already linked and follows it in time: the HUD layer is hidden and the screen white, the far
 * clip plane changes, and when the clip ends control returns with the first text. The separate
 * test starts one step earlier and checks that Health's opening sequence itself links and plays
 * the clip.
 */
#include "game/player/WakeUp.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationClip.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/player/FootSteps.hpp"
#include "game/player/Walk.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility {
namespace {

// The intro's camera-motion object with a wake-up animation of 3 s, and the main camera.
class Camera_WakeUp : public testing::Test {
protected:
    void SetUp() override
    {
        SceneManager& scenes = rig.headless.scenes();
        camera = &scenes.CreateObject("IntroCamera").AddComponent<Camera>();
        camera->gameObject().SetTag(std::string(mainCameraTag));
        layer = &scenes.CreateObject("Input");
        // WakeUp reaches the HUD layer through the hub, so this must be set before it first runs.
        rig.hub->input = layer;

        GameObject& motion = scenes.CreateObject("CameraMotion");
        walk = &motion.AddComponent<Walk>();
        steps = &motion.AddComponent<FootSteps>();
        auto& animation = motion.AddComponent<Animation>();
        rig.Frame();
        // The intro state that WakeUp has to undo: all three are switched off here and must be
        // enabled again when the clip ends.
        walk->SetEnabled(false);
        steps->SetEnabled(false);
        rig.controller->SetEnabled(false);
        animation.AddClip(&wakeClip, "wake");
        // Added last and given its animation and clip name before the next frame, so it finds both
        // when it starts.
        wakeUp = &motion.AddComponent<WakeUp>();
        wakeUp->WakeUpAnim = &animation;
        wakeUp->clip = "wake";
        rig.Frame();
    }

    test::PlayerRig rig;
    // The Animation is handed this clip's address, so the fixture keeps it alive as a member.
    AnimationClip wakeClip{"wake", 3.0F, WrapMode::Once, std::vector<TransformCurve>{}};
    Camera* camera = nullptr;
    GameObject* layer = nullptr;
    Walk* walk = nullptr;
    FootSteps* steps = nullptr;
    WakeUp* wakeUp = nullptr;
};

TEST_F(Camera_WakeUp, ThePlayerLiesStillInAWhiteFlashUntilTheAnimationEndsThenTakesControl)
{
    EXPECT_FALSE(layer->activeSelf()) << "the HUD waits";
    EXPECT_EQ(rig.hub->roomName, "start");
    EXPECT_TRUE(rig.blink->whiteScreen->activeSelf()) << "the white flash";
    // Proves the value is not there from the beginning, so the equality below shows a real change.
    EXPECT_NE(camera->farClipPlane, WakeUp::IntroFarClip);

    rig.RunFor(0.1);
    EXPECT_FLOAT_EQ(camera->farClipPlane, WakeUp::IntroFarClip) << "the lights come on after 0.1 s";

    // The 0.1 s wait and the 3 s clip end at 3.1 s. This stops at 2.95 s, with control still
    // withheld, and the next step goes to 3.15 s.
    rig.RunFor(2.85);
    EXPECT_FALSE(rig.controller->enabled());
    EXPECT_FALSE(walk->enabled());
    EXPECT_TRUE(rig.hub->ShownText().empty());

    rig.RunFor(0.2);
    EXPECT_TRUE(rig.controller->enabled()) << "3 s of animation after the lights";
    EXPECT_TRUE(walk->enabled());
    EXPECT_TRUE(steps->enabled());
    EXPECT_TRUE(layer->activeSelf());
    EXPECT_EQ(rig.hub->ShownText(), "game.intro.a1");
}

TEST(Camera_WakeUpStart, TheOpeningSequencePlaysTheIntrosWakeUpClipOnTheCameraMotion)
{
    test::PlayerRig rig;
    AnimationModule animation{rig.headless.scenes()};
    rig.headless.engine().AddHooks(animation);
    // WakeUp only holds the name "wake" here, and WakeUpAnim is left unset, so the clip has to be
    // found in the module's library.
    animation.library().Add(
        std::make_unique<AnimationClip>("wake", 3.0F, WrapMode::Once, std::vector<TransformCurve>{}));
    GameObject& intro = rig.headless.scenes().CreateObject("Intro");
    auto& wakeUp = intro.AddComponent<WakeUp>();
    wakeUp.clip = "wake";
    rig.Frame();

    rig.health->BeginOpeningSequence(intro);
    // The rig puts no Animation on the camera-motion node, so one found here came from the running
    // code.
    auto* played = rig.motion->gameObject().GetComponent<Animation>();
    EXPECT_NE(played, nullptr);
    EXPECT_EQ(wakeUp.WakeUpAnim.Get(), played);
    // The null test is repeated because a failed EXPECT_NE does not stop the test.
    EXPECT_TRUE(played != nullptr && played->IsPlaying("wake"));
    // The module was declared after the rig and is destroyed before it, so the engine must let go
    // of its hooks first.
    rig.headless.engine().RemoveHooks(animation);
}

} // namespace
} // namespace facility
