// What the player sees and handles through the built-in body "FPSController": the blur that reaches the main
// camera the renderer draws, the camera shake that moves that camera, and the pointer that mouse look captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioClipAssets.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/input/ScriptedInputService.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/MotionBlur.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/scenario/AllComponents.hpp"

namespace facility {
namespace {

// The body spawned on a floor, with the input, render and audio modules over their null back-ends, and play
// begun (the movement controller switched on, as the first tap does).
class SpawnedPlayer {
public:
    // Hooks the modules in before the content is loaded and the body is spawned, so they are
    // present from the body's first frame. `renderTextures` is what the null renderer is told
    // about the device's support for them.
    explicit SpawnedPlayer(bool renderTextures = true)
    {
        (void)platform.Start({.width = 320, .height = 240});
        auto nullRenderer = std::make_unique<NullRenderService>(renderTextures);
        // The plain pointer is taken before the render module becomes the owner; it is valid as
        // long as that module lives.
        renderer = nullRenderer.get();
        render = std::make_unique<RenderModule>(scenes(), platform, std::move(nullRenderer),
                                                GameApp::DefaultContentFolder().string());
        world.headless.engine().AddHooks(input);
        world.headless.engine().AddHooks(*render);
        world.headless.engine().AddHooks(sound);
        LoadBuiltInContent(scenes(), world.headless.engine().components());

        GameObject& floor = scenes().CreateObject("Floor");
        floor.transform().SetPosition({0.0F, -0.5F, 0.0F});
        floor.AddComponent<BoxCollider>().SetSize({40.0F, 1.0F, 40.0F});
        content = &scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        // Switched off before the first frame and set as the instance by hand, so the tests decide
        // which clips it holds; the vomiting test puts its own clip in here.
        content->SetEnabled(false);
        LoadFiles::instance = *content;
        const GameObject* body = scenes().FindTemplate("FPSController");
        // A fatal assertion cannot be used in a constructor, so a missing template is recorded as
        // a failure and `player` stays null. Each test therefore checks `player` before it goes
        // on.
        if (body == nullptr) {
            ADD_FAILURE() << "no player template";
            return;
        }
        player = &scenes().Instantiate(*body, {0.0F, 1.0F, 0.0F}, IdentityRotation());
        world.headless.Step();
        // Switched on only after the frame in which the body starts. The second frame then runs
        // with the controller on, which the pointer test relies on when it checks the capture
        // straight after construction.
        player->GetComponent<FirstPersonController>()->SetEnabled(true);
        world.headless.Step();
    }
    // The modules are declared after the world and so die before its engine; they have to be
    // unhooked here, while they are still alive.
    ~SpawnedPlayer()
    {
        world.headless.engine().RemoveHooks(sound);
        world.headless.engine().RemoveHooks(*render);
        world.headless.engine().RemoveHooks(input);
    }
    // The engine is hooked to this very object's modules, so a copy could not stand on its own.
    SpawnedPlayer(const SpawnedPlayer&) = delete;
    SpawnedPlayer& operator=(const SpawnedPlayer&) = delete;

    [[nodiscard]] SceneManager& scenes() { return world.scenes(); }
    [[nodiscard]] Health& health() const { return *player->GetComponent<Health>(); }
    // The main camera as the renderer was last handed it.
    [[nodiscard]] const CameraState& Drawn()
    {
        // Goes from the scene's main camera to the renderer's record of it by id, so the tests
        // check what is drawn and not what a component holds. A change shows only once a frame has
        // passed it on, which is why the tests step before they read.
        const Camera* camera = Camera::main(scenes());
        EXPECT_NE(camera, nullptr);
        return *render->scene().FindCamera(camera->id());
    }
    // How far, in degrees, the drawn main camera looks away from `forward`.
    [[nodiscard]] float DegreesFrom(const Vector3& forward)
    {
        // Column 2 of the world matrix is the camera's z axis, its viewing direction. Normalizing
        // removes any scale; `forward` must be of unit length too, or the dot product is no
        // cosine.
        const Vector3 looking = Normalized(Vector3(Drawn().worldMatrix[2]));
        // Rounding can push the dot product of two equal directions slightly above 1, where acos
        // gives NaN; the clamp keeps it in range.
        return glm::degrees(std::acos(std::clamp(Dot(looking, forward), -1.0F, 1.0F)));
    }
    [[nodiscard]] Vector3 DrawnForward() { return Normalized(Vector3(Drawn().worldMatrix[2])); }
    // The largest look-away from `forward` over the coming frames.
    float LargestTurnOver(double seconds, const Vector3& forward)
    {
        // Steps the game itself and measures after each frame. A shake swings the view to and fro,
        // so a single reading could fall on a moment when it is close to rest.
        float largest = 0.0F;
        // The small deduction keeps rounding in the frame times from adding a frame.
        const double end = world.headless.time().unscaledTime() + seconds - 1e-9;
        while (world.headless.time().unscaledTime() < end) {
            world.headless.Step();
            largest = std::max(largest, DegreesFrom(forward));
        }
        return largest;
    }
    // Makes a clip of the given length and returns a handle to it, while `clips` keeps the
    // ownership. The clips are held by pointer, so they stay in place when the vector grows.
    Handle<AudioClip> Clip(const std::string& name, float seconds)
    {
        StandInRecipe tone;
        tone.duration = seconds;
        clips.push_back(MakeStandInClip(audio, tone, name).value());
        return *clips.back();
    }

    // The order matters: each module comes after the back-ends it is built on, and the clips after
    // the audio service that made them, so users are destroyed first. The render module is a
    // pointer because it is built in the constructor's body, once the platform has started.
    test::PhysicsSceneFixture world;
    NullPlatformService platform{"/tmp"};
    ScriptedInputService script;
    InputModule input{world.scenes(), platform, script};
    NullRenderService* renderer = nullptr;
    std::unique_ptr<RenderModule> render;
    NullAudioService audio;
    AudioModule sound{world.scenes(), audio};
    std::vector<std::unique_ptr<AudioClip>> clips;
    LoadFiles* content = nullptr;
    GameObject* player = nullptr;
};

// Follows the blur from the player's health to the drawn camera, first for a bleeding wound and
// then for a death, which goes to the cap.
TEST(Scenario_PlayerView, TheBleedingAndTheDeathBlurReachTheDrawnMainCamera)
{
    SpawnedPlayer game;
    ASSERT_NE(game.player, nullptr);
    ASSERT_TRUE(game.Drawn().motionBlur.enabled) << "the camera's blur is on with the camera effects";
    EXPECT_EQ(game.Drawn().motionBlur.blurAmount, 0.0F) << "a healthy player sees no blur";

    Health& health = game.health();
    health.Injuries = 2.0F;
    health.Bloodloss = 20.0F;
    game.world.headless.RunFor(0.6);
    EXPECT_GT(health.blurAmount, 0.35F);
    EXPECT_FLOAT_EQ(game.Drawn().motionBlur.blurAmount, health.blurAmount) << "the tick's bleeding blur is drawn";

    ScopedLogCapture log;
    // The wound is cleared before the fatal hit, so that the jump to the cap is the death's own.
    health.Injuries = 0.0F;
    health.Bloodloss = 0.0F;
    game.world.headless.RunFor(0.6);
    health.ChangeHealthWithoutBlood(9999.0F, "");
    game.world.headless.Step();
    EXPECT_TRUE(health.dying());
    EXPECT_FLOAT_EQ(game.Drawn().motionBlur.blurAmount, MotionBlur::MaximumBlur) << "the death's 0.92";
    game.world.headless.RunFor(1.0);
    EXPECT_FLOAT_EQ(game.Drawn().motionBlur.blurAmount, MotionBlur::MaximumBlur) << "the tick keeps it at the cap";
}

// The transfer takes 5.5 s, so the reading at 5.6 s comes just after the arrival, when the fade
// has taken only about 0.003. Ten seconds later it has taken 10 * 0.03 = 0.3, which leaves 0.6.
TEST(Scenario_PlayerView, ThePocketDimensionBlurIsDrawnAndFadesOut)
{
    SpawnedPlayer game;
    ASSERT_NE(game.player, nullptr);
    // The destination has to exist before the transfer is asked for.
    game.scenes().CreateObject("room2pd").transform().SetPosition({0.0F, 0.0F, 10.0F});
    ScopedLogCapture log;
    game.health().TeleportToPDNoAnim("");
    game.world.headless.RunFor(5.6);
    EXPECT_NEAR(game.Drawn().motionBlur.blurAmount, 0.9F, 0.01F) << "the arrival's 0.9";
    game.world.headless.RunFor(10.0);
    EXPECT_NEAR(game.Drawn().motionBlur.blurAmount, 0.6F, 0.01F) << "0.03 a second less";
}

// Uses the fatal hit that drives the blur to its cap on other devices, and expects the drawn blur
// to stay off all the same.
TEST(Scenario_PlayerView, ADeviceWithoutRenderTexturesDrawsNoBlur)
{
    SpawnedPlayer game(false);
    ASSERT_NE(game.player, nullptr);
    const MotionBlur* blur = game.player->GetComponentInChildren<MotionBlur>(true);
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled()) << "the effect switches itself off at start";
    ScopedLogCapture log;
    game.health().ChangeHealthWithoutBlood(9999.0F, "");
    game.world.headless.RunFor(0.6);
    EXPECT_FALSE(game.Drawn().motionBlur.enabled);
}

TEST(Scenario_PlayerView, GunfireShakesTheDrawnCameraAndItSettlesBack)
{
    SpawnedPlayer game;
    ASSERT_NE(game.player, nullptr);
    // Taken before the shot, as the direction that both the shake and the settling are measured
    // against.
    const Vector3 rest = game.DrawnForward();
    ScopedLogCapture log;
    game.health().Shoot(1.0F, 0, false, "");
    const float shaken = game.LargestTurnOver(0.2, rest);
    EXPECT_GT(shaken, 0.05F) << "the shake of amount 2 turns the view";
    EXPECT_LT(shaken, 3.0F) << "by up to about 2 degrees";
    game.world.headless.RunFor(5.0);
    EXPECT_LT(game.DegreesFrom(rest), 1e-3F) << "the view settles back when the shake has run down";
}

// The clip lasts 2 s, so the shake should last 1 s. The first 0.9 s lie inside it, the next 0.2 s
// pass its end, and the last 0.5 s must be still.
TEST(Scenario_PlayerView, VomitingShakesTheDrawnCameraForHalfTheClip)
{
    SpawnedPlayer game;
    ASSERT_NE(game.player, nullptr);
    // Set before the call, because the length of the shake comes from this clip.
    game.content->SelectedMod.sounds.vomit = game.Clip("vomit", 2.0F);
    const Vector3 rest = game.DrawnForward();
    AnimTest::instance->vomit();
    EXPECT_GT(game.LargestTurnOver(0.9, rest), 0.05F) << "the permanent shake of amount 1.25 turns the view";
    game.world.headless.RunFor(0.2);
    // A new reference direction: the last check asks whether the view has stopped moving, not
    // whether it is back at `rest`.
    const Vector3 after = game.DrawnForward();
    EXPECT_LT(game.LargestTurnOver(0.5, after), 1e-3F) << "the shake ends with half the clip";
}

TEST(Scenario_PlayerView, MouseLookCapturesThePointerWhileTheGameHasThePlayersAttention)
{
    SpawnedPlayer game;
    ASSERT_NE(game.player, nullptr);
    EXPECT_TRUE(game.platform.CursorLocked()) << "mouse look captures the pointer";

    auto* controller = game.player->GetComponent<FirstPersonController>();
    // The point is the middle of the 320 by 240 window.
    const auto leftClick = [&] { game.script.Tap({160.0F, 120.0F}, 1, true); };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool captured;
    };
    // The rows run in order and come in pairs: the first releases the pointer and the second
    // undoes that cause and captures it again. A row added or moved must leave this alternation
    // intact, or the next row starts from the wrong state.
    const Step steps[] = {
        {"Escape", [&] { game.script.Press(KeyCode::Escape); }, false},
        {"a left click", leftClick, true},
        {"the app goes to the background", [&] { game.platform.Push({.type = PlatformEventType::Paused}); }, false},
        {"the app comes back", [&] { game.platform.Push({.type = PlatformEventType::Resumed}); }, true},
        {"another window takes the focus", [&] { game.platform.Push({.type = PlatformEventType::FocusLost}); }, false},
        {"the window has it again", [&] { game.platform.Push({.type = PlatformEventType::FocusGained}); }, true},
        {"a screen stops the game", [&] { game.scenes().time().SetTimeScale(0.0F); }, false},
        {"the game runs again", [&] { game.scenes().time().SetTimeScale(1.0F); }, true},
        {"the controller is switched off", [&] { controller->SetEnabled(false); }, false},
        {"and on again", [&] { controller->SetEnabled(true); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        // Gives the input and the controller a few frames to react. Frames still run at time scale
        // 0, so the release must not depend on scaled time passing.
        for (int frame = 0; frame < 3; ++frame) {
            game.world.headless.Step();
        }
        EXPECT_EQ(game.platform.CursorLocked(), step.captured) << step.what;
    }

    // The last row left the pointer captured, so its release here comes from the destruction.
    // `controller` belongs to the destroyed body and must not be used below.
    game.scenes().Destroy(*game.player);
    game.world.headless.Step();
    EXPECT_FALSE(game.platform.CursorLocked()) << "a body that is gone holds no pointer";
}

} // namespace
} // namespace facility
