/*
 * Tests Input on its own, without an engine. A list of events goes into BeginFrame once per frame,
 * and the queries then answer for that frame: presses and releases are edges lasting one frame,
 * held keys and the mouse position persist, and movement, wheel and typed text start afresh. Most
 * tests queue events on a script with a frame delay and advance through ScriptedFrames; the axis
 * table passes its events directly to a new Input.
 */
#include "engine/services/input/Input.hpp"

#include <gtest/gtest.h>

#include "engine/services/input/ScriptedInputService.hpp"

namespace facility {
namespace {

// Drives an Input from a script one frame at a time, as the engine's input phase does.
struct ScriptedFrames {
    ScriptedInputService script;
    Input input;

    // BeginFrame runs even when the script has nothing due. The empty frame is what turns a fresh
    // press into a held key and lets a release edge expire.
    void Step()
    {
        std::vector<InputEvent> events;
        script.Poll(events);
        input.BeginFrame(events);
    }
};

TEST(Input_Keys, DownHeldUpFollowTheFrames)
{
    ScriptedFrames frames;
    // Held for two frames: down in the first, still held in the second, up in the third, and no
    // trace in the fourth.
    frames.script.Press(KeyCode::Space, 2);

    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(frames.input.GetKey(KeyCode::Space));
    // The jump button answers to Space, so the same press must show through the named button as
    // well.
    EXPECT_TRUE(frames.input.GetButtonDown(Input::jump));
    EXPECT_TRUE(frames.input.AnyKeyDown());
    frames.Step();
    EXPECT_FALSE(frames.input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(frames.input.GetKey(KeyCode::Space));
    EXPECT_FALSE(frames.input.AnyKeyDown());
    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(frames.input.GetKey(KeyCode::Space));
    frames.Step();
    EXPECT_FALSE(frames.input.GetKeyUp(KeyCode::Space));
}

TEST(Input_Keys, APressInsideOneFrameIsStillSeen)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Key(KeyCode::Escape, true));
    frames.script.Add(InputEvent::Key(KeyCode::Escape, false));
    frames.script.Add(InputEvent::MouseButton(0, true, {10, 20}));
    frames.script.Add(InputEvent::MouseButton(0, false, {10, 20}));

    // Press and release came in one batch. The press is reported now and the release put off to
    // the next frame, so code that polls once per frame gets to see both edges.
    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(frames.input.GetMouseButtonDown(0));
    // Mouse button 0 also counts as pointer 0, which lets game code treat a click and a touch
    // alike.
    EXPECT_TRUE(frames.input.GetPointerDown(0));
    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(frames.input.GetMouseButtonUp(0));
    EXPECT_FALSE(frames.input.GetMouseButton(0));
}

TEST(Input_Keys, RepeatsAreTypingOnlyAndTypingKeepsItsOrder)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Key(KeyCode::Backspace, true));
    frames.script.Add(InputEvent::TextTyped("a"));
    frames.script.Add(InputEvent::OnScreenKey(KeyCode::Space, true));
    frames.script.Add(InputEvent::KeyRepeated(KeyCode::Backspace), 1);
    frames.script.Add(InputEvent::Composition("´", 1), 1);
    frames.script.Add(InputEvent::MouseWheel({0, 1}), 1);
    frames.script.Add(InputEvent::MouseWheel({0, 2}), 1);

    frames.Step();
    // Reads the list at the time of the call, so it has to be called again after each Step. Types
    // are collected in order because text and editing keys depend on their sequence.
    const auto types = [&] {
        std::vector<InputEventType> seen;
        for (const InputEvent& event : frames.input.TypingEvents()) {
            seen.push_back(event.type);
        }
        return seen;
    };
    // Three events came in but two are listed: the on-screen Space acts as a key without being
    // typed.
    EXPECT_EQ(types(), (std::vector{InputEventType::KeyDown, InputEventType::Text})) << "on-screen keys are not typing";
    frames.Step();
    EXPECT_EQ(types(), (std::vector{InputEventType::KeyRepeat, InputEventType::TextComposition}));
    EXPECT_FALSE(frames.input.GetKeyDown(KeyCode::Backspace)) << "a repeat is no new press";
    EXPECT_TRUE(frames.input.GetKey(KeyCode::Backspace));
    // Wheel events within a frame add up, 1 + 2 = 3, and the next frame starts from zero again.
    EXPECT_EQ(frames.input.MouseScrollDelta(), Vector2(0, 3));
    frames.Step();
    EXPECT_TRUE(types().empty());
    EXPECT_EQ(frames.input.MouseScrollDelta(), Vector2(0));
}

// The keyboard and the screen hold the same key independently. The press edge comes with the first
// of them, in frame 0, and the release edge when the last one lets go, in frame 3; the press in
// frame 1 and the release in frame 2 change nothing the game can see.
TEST(Input_Keys, OnScreenButtonsMergeWithTheKeyboard)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Key(KeyCode::LeftShift, true));
    frames.script.Add(InputEvent::OnScreenKey(KeyCode::LeftShift, true), 1);
    frames.script.Add(InputEvent::Key(KeyCode::LeftShift, false), 2);
    frames.script.Add(InputEvent::OnScreenKey(KeyCode::LeftShift, false), 3);

    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyDown(KeyCode::LeftShift));
    frames.Step();
    EXPECT_FALSE(frames.input.GetKeyDown(KeyCode::LeftShift)) << "already held by the keyboard";
    frames.Step();
    EXPECT_TRUE(frames.input.GetKey(KeyCode::LeftShift)) << "still held on screen";
    EXPECT_FALSE(frames.input.GetKeyUp(KeyCode::LeftShift));
    frames.Step();
    EXPECT_TRUE(frames.input.GetKeyUp(KeyCode::LeftShift));
}

TEST(Input_Touches, PhasesRunBeganMovedStationaryEnded)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Touch(InputEventType::TouchBegan, 7, {100, 100}));
    frames.script.Add(InputEvent::Touch(InputEventType::TouchMoved, 7, {110, 95}), 1);
    // No event is due in frame 2, and that silence is what makes the touch Stationary.
    frames.script.Add(InputEvent::Touch(InputEventType::TouchEnded, 7, {110, 95}), 3);

    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended};
    for (const TouchPhase phase : expected) {
        frames.Step();
        ASSERT_EQ(frames.input.TouchCount(), 1);
        EXPECT_EQ(frames.input.GetTouch(0).phase, phase);
        // The finger id is the platform's number, 7 here, while GetTouch takes an index into the
        // current touches, 0.
        EXPECT_EQ(frames.input.GetTouch(0).fingerId, 7);
    }
    // An ended touch is still counted in the frame that reports Ended, and is gone one frame
    // later.
    frames.Step();
    EXPECT_EQ(frames.input.TouchCount(), 0);
}

TEST(Input_Touches, ATapWithinOneFrameBeginsThenEnds)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Touch(InputEventType::TouchBegan, 0, {50, 60}));
    frames.script.Add(InputEvent::Touch(InputEventType::TouchMoved, 0, {53, 64}));
    frames.script.Add(InputEvent::Touch(InputEventType::TouchEnded, 0, {53, 64}));

    // The whole tap arrives at once. Began wins over the move and the end, but the position is
    // already the last one, (53, 64); Ended follows a frame later, when the pointer no longer
    // counts as held.
    frames.Step();
    ASSERT_EQ(frames.input.TouchCount(), 1);
    EXPECT_EQ(frames.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(frames.input.GetPointerDown(0));
    EXPECT_EQ(frames.input.PointerPosition(), Vector2(53, 64));
    frames.Step();
    ASSERT_EQ(frames.input.TouchCount(), 1);
    EXPECT_EQ(frames.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(frames.input.GetPointerUp(0));
    EXPECT_FALSE(frames.input.GetPointer(0));
}

// Keys count as -1 or 1 and add to on-screen values, and the sum is limited to one: D with a stick
// at 0.5 gives 1, not 1.5. Mouse movement is scaled by 0.1 and not limited that way: (20 + 10) *
// 0.1 = 3 and -10 * 0.1 = -1. A "Mouse X" axis event is taken unscaled, so 0.5 stays 0.5.
TEST(Input_Axes, KeyboardMouseAndOnScreenControlsShareTheAxes)
{
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        float horizontal;
        float vertical;
        float mouseX;
        float mouseY;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0},
        {"D and W", {InputEvent::Key(KeyCode::D, true), InputEvent::Key(KeyCode::W, true)}, 1, 1, 0, 0},
        {"arrows left and down",
         {InputEvent::Key(KeyCode::LeftArrow, true), InputEvent::Key(KeyCode::DownArrow, true)},
         -1,
         -1,
         0,
         0},
        {"A and D cancel", {InputEvent::Key(KeyCode::A, true), InputEvent::Key(KeyCode::D, true)}, 0, 0, 0, 0},
        {"key and stick stay within one",
         {InputEvent::Key(KeyCode::D, true), InputEvent::AxisValue("Horizontal", 0.5F)},
         1,
         0,
         0,
         0},
        {"stick alone", {InputEvent::AxisValue("Vertical", -0.25F)}, 0, -0.25F, 0, 0},
        {"mouse movement",
         {InputEvent::MouseMove({0, 0}, {20, -10}), InputEvent::MouseMove({0, 0}, {10, 0})},
         0,
         0,
         3.0F,
         -1.0F},
        {"touch look adds to the mouse", {InputEvent::AxisValue("Mouse X", 0.5F)}, 0, 0, 0.5F, 0},
    };
    for (const Case& c : cases) {
        // A new Input per case, since keys pressed in one case are not released and would still be
        // held in the next.
        Input input;
        input.BeginFrame(c.events);
        EXPECT_FLOAT_EQ(input.GetAxis(Input::horizontal), c.horizontal) << c.name;
        EXPECT_FLOAT_EQ(input.GetAxis(Input::vertical), c.vertical) << c.name;
        EXPECT_FLOAT_EQ(input.GetAxis(Input::mouseX), c.mouseX) << c.name;
        EXPECT_FLOAT_EQ(input.GetAxis(Input::mouseY), c.mouseY) << c.name;
    }
}

TEST(Input_Axes, MouseAndAxisEventsLastOneFrameKeysLastWhileHeld)
{
    ScriptedFrames frames;
    frames.script.Add(InputEvent::Key(KeyCode::S, true));
    frames.script.Add(InputEvent::MouseMove({5, 5}, {10, 10}));
    frames.script.Add(InputEvent::AxisValue("Horizontal", 0.7F));
    frames.script.Add(InputEvent::TextTyped("ab"));
    frames.Step();
    EXPECT_EQ(frames.input.InputString(), "ab");
    // The second frame brings no events. S is still down and keeps vertical at -1, and the mouse
    // stays where it was, but the axis value, the movement and the text belonged to the first
    // frame.
    frames.Step();
    EXPECT_FLOAT_EQ(frames.input.GetAxis(Input::vertical), -1.0F);
    EXPECT_FLOAT_EQ(frames.input.GetAxis(Input::horizontal), 0.0F);
    EXPECT_FLOAT_EQ(frames.input.GetAxis(Input::mouseX), 0.0F);
    EXPECT_EQ(frames.input.MousePosition(), Vector2(5, 5));
    EXPECT_TRUE(frames.input.InputString().empty());
}

} // namespace
} // namespace facility
