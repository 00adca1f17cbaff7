/*
 * Runs the input module inside a headless engine and checks what reaches the game. Events are
 * queued on the script or the null platform, a Step lets the module take them in, and the tests
 * then look at the module's state, the interface components, or the frames an InputProbe recorded
 * during Update. Queuing therefore has to come before the Step that should see the event.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/OnScreenButton.hpp"
#include "engine/services/ui/OnScreenStick.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// Writes down, in its Update, what the game's input says this frame.
class InputProbe final : public Behaviour {
    FACILITY_COMPONENT(InputProbe)

    struct Frame {
        bool spaceDown = false;
        bool spaceHeld = false;
        float horizontal = 0.0F;
        bool pointerDown = false;
    };
    // Gains one entry per Update, so the index is the frame number counted from the last clear.
    std::vector<Frame> frames;

protected:
    void Update() override
    {
        const Input& input = scenes().services().Get<Input>();
        frames.push_back({input.GetKeyDown(KeyCode::Space), input.GetKey(KeyCode::Space),
                          input.GetAxis(Input::horizontal), input.GetPointerDown(0)});
    }
};

const ComponentType& InputProbe::StaticType()
{
    // The local static is built on the first call and then shared, so the returned reference stays
    // valid and names the same type each time.
    static const ComponentType type = ComponentType::Define<InputProbe>("InputProbe");
    return type;
}

TEST(Input_Module, ScriptedInputReachesUpdateInTheSameFrame)
{
    test::DisplayWorld world;
    auto& probe = world.build.Object("Player").Add<InputProbe>();
    // Space is held for two frames: frame 0 sees it go down, frame 1 sees it held without a new
    // press, and frame 2 sees it released. D gets no release, so its axis stays at 1.
    world.script.Press(KeyCode::Space, 2);
    world.script.Add(InputEvent::Key(KeyCode::D, true));
    world.script.Tap({100.0F, 100.0F});

    world.Step();
    world.Step();
    world.Step();
    ASSERT_EQ(probe.frames.size(), 3U);
    EXPECT_TRUE(probe.frames[0].spaceDown);
    EXPECT_EQ(probe.frames[0].horizontal, 1.0F);
    EXPECT_TRUE(probe.frames[0].pointerDown) << "a tap is a game pointer press too";
    EXPECT_FALSE(probe.frames[1].spaceDown);
    EXPECT_TRUE(probe.frames[1].spaceHeld);
    EXPECT_EQ(probe.frames[1].horizontal, 1.0F) << "D is still held";
    EXPECT_FALSE(probe.frames[2].spaceHeld);
}

TEST(Input_Module, PauseAndResumeReachEverySubscriberOnceAndQuitIsKept)
{
    test::DisplayWorld world;
    std::vector<std::string> heard;
    world.input->SubscribePause([&heard](bool paused) { heard.push_back(paused ? "audio paused" : "audio resumed"); });
    const int preferences =
        world.input->SubscribePause([&heard](bool paused) { heard.push_back(paused ? "flush" : "nothing"); });
    // The failing listener stays subscribed for both steps. Its exception must end up in the log
    // without escaping from Step or undoing the pause.
    world.input->SubscribePause([](bool) { throw std::runtime_error("a listener that fails"); });

    world.platform.Push({.type = PlatformEventType::Paused});
    // The second Paused arrives while already paused and must not be announced again, so each
    // listener is heard once.
    world.platform.Push({.type = PlatformEventType::Paused});
    ScopedLogCapture log;
    world.Step();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "InputModule.OnApplicationPause: a listener that fails"));
    EXPECT_TRUE(world.input->IsPaused());
    // After this the resume reaches the first listener but not this one, which is why "nothing" is
    // missing from the expected list.
    world.input->Unsubscribe(preferences);
    world.platform.Push({.type = PlatformEventType::Resumed});
    world.platform.Push({.type = PlatformEventType::QuitRequested});
    world.Step();

    EXPECT_EQ(heard, (std::vector<std::string>{"audio paused", "flush", "audio resumed"}));
    EXPECT_FALSE(world.input->IsPaused());
    EXPECT_TRUE(world.input->QuitRequested());
}

TEST(Input_Module, TheWindowLosesAndRegainsTheFocus)
{
    test::DisplayWorld world;
    // Focus is assumed from the start, before the platform has reported anything about it.
    world.Step();
    EXPECT_TRUE(world.input->HasFocus());
    world.platform.Push({.type = PlatformEventType::FocusLost});
    world.Step();
    EXPECT_FALSE(world.input->HasFocus());
    world.platform.Push({.type = PlatformEventType::FocusGained});
    world.Step();
    EXPECT_TRUE(world.input->HasFocus());
}

TEST(Input_Module, TheSoftKeyboardShowsWhileAnInputFieldHasTheFocus)
{
    test::DisplayWorld world;
    world.build.Object("Canvas").Add<ui::Canvas>();
    world.build.Child("Console");
    auto& field = world.build.Add<ui::InputField>();
    world.Step();
    EXPECT_TRUE(field.isFocused()) << "a shown field takes the focus";
    EXPECT_TRUE(world.platform.TextInputActive());

    // Text and Return arrive in the same frame, so the field has to handle them in order: the
    // typed word must be in the line before Return submits it.
    world.script.Add(InputEvent::TextTyped("help"));
    world.script.Add(InputEvent::Key(KeyCode::Return, true));
    std::string submitted;
    field.onSubmit.AddListener([&submitted](const std::string& line) { submitted = line; });
    world.Step();
    EXPECT_EQ(submitted, "help");
    EXPECT_FALSE(world.platform.TextInputActive()) << "submitting ends the edit";
}

TEST(Input_Module, OnScreenControlsPressKeysAndHoldAxesForTheGame)
{
    test::DisplayWorld world;
    // The reference resolution equals the 800 by 600 screen, so one canvas unit is one pixel. The
    // button sits at the centre, (400, 300), and the stick at (400 - 300, 300 - 200) = (100, 100),
    // which is where the two fingers land.
    world.build.Object("Canvas").Add<ui::Canvas>().referenceResolution = {800.0F, 600.0F};
    world.build.Child("Blink").Add<ui::Image>();
    world.build.Add<ui::OnScreenButton>().key = "Space";
    world.build.Up().Child("Stick").At({-300.0F, -200.0F, 0.0F}).Add<ui::Image>();
    world.build.Add<ui::OnScreenStick>().range = 60.0F;
    auto& probe = world.build.Object("Player").Add<InputProbe>();
    world.Step();
    // Drops the record of the first Step, so that frames[0] lines up with the first scripted
    // touch.
    probe.frames.clear();

    world.script.Add(InputEvent::Touch(InputEventType::TouchBegan, 0, {400.0F, 300.0F}));
    world.script.Add(InputEvent::Touch(InputEventType::TouchBegan, 1, {100.0F, 100.0F}));
    // A move of 30 pixels over a range of 60 gives 0.5 on the axis. It is polled in frame 1 and
    // the game reads it in frame 2; the releases polled in frame 3 show in frame 4.
    world.script.Add(InputEvent::Touch(InputEventType::TouchMoved, 1, {130.0F, 100.0F}), 1);
    world.script.Add(InputEvent::Touch(InputEventType::TouchEnded, 0, {400.0F, 300.0F}), 3);
    world.script.Add(InputEvent::Touch(InputEventType::TouchEnded, 1, {130.0F, 100.0F}), 3);
    for (int frame = 0; frame < 6; ++frame) {
        world.Step();
    }
    struct Expected {
        bool spaceHeld;
        float horizontal;
    };
    // Each press, move and release shows one frame after the interface saw it.
    const Expected expected[] = {{false, 0.0F}, {true, 0.0F}, {true, 0.5F}, {true, 0.5F}, {false, 0.0F}, {false, 0.0F}};
    ASSERT_EQ(probe.frames.size(), 6U);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(probe.frames[frame].spaceHeld, expected[frame].spaceHeld) << "frame " << frame;
        EXPECT_FLOAT_EQ(probe.frames[frame].horizontal, expected[frame].horizontal) << "frame " << frame;
    }
    EXPECT_TRUE(probe.frames[1].spaceDown);
}

} // namespace
} // namespace facility
