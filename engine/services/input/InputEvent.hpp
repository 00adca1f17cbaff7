#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/services/input/KeyCode.hpp"

namespace facility {

enum class InputEventType {
    KeyDown,
    KeyUp,
    // The system repeating a key held down (for text editing; the key stays down as it was).
    KeyRepeat,
    // A key pressed or released through an on-screen button rather than a keyboard.
    OnScreenKeyDown,
    OnScreenKeyUp,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    MouseButtonDown,
    MouseButtonUp,
    MouseMoved,
    // The wheel turned: delta in notches, y away from the player, x to the right.
    MouseWheel,
    Text,
    // Text being composed (an accent or a character from several keys), not typed yet: text is the whole
    // composition so far, id the cursor in it (in characters); an empty text ends it.
    TextComposition,
    // A value for a named axis during this frame (on-screen stick, touch look, tests).
    Axis,
};

// One thing that happened at the keyboard, screen or mouse. Positions are screen pixels with the origin at
// the bottom left; deltas point up and right.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;
    // The finger of a touch or the button of a mouse (0 left, 1 right, 2 middle).
    int id = 0;
    Vector2 position{0.0F};
    Vector2 delta{0.0F};
    std::string text{};
    float value = 0.0F;

    static InputEvent Key(KeyCode key, bool down)
    {
        return {.type = down ? InputEventType::KeyDown : InputEventType::KeyUp, .key = key};
    }
    static InputEvent KeyRepeated(KeyCode key) { return {.type = InputEventType::KeyRepeat, .key = key}; }
    static InputEvent OnScreenKey(KeyCode key, bool down)
    {
        return {.type = down ? InputEventType::OnScreenKeyDown : InputEventType::OnScreenKeyUp, .key = key};
    }
    static InputEvent Touch(InputEventType phase, int finger, Vector2 position)
    {
        return {.type = phase, .id = finger, .position = position};
    }
    static InputEvent MouseButton(int button, bool down, Vector2 position)
    {
        return {.type = down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp,
                .id = button,
                .position = position};
    }
    static InputEvent MouseMove(Vector2 position, Vector2 delta)
    {
        return {.type = InputEventType::MouseMoved, .position = position, .delta = delta};
    }
    static InputEvent MouseWheel(Vector2 notches) { return {.type = InputEventType::MouseWheel, .delta = notches}; }
    static InputEvent TextTyped(std::string text) { return {.type = InputEventType::Text, .text = std::move(text)}; }
    static InputEvent Composition(std::string text, int cursor)
    {
        return {.type = InputEventType::TextComposition, .id = cursor, .text = std::move(text)};
    }
    static InputEvent AxisValue(std::string axis, float value)
    {
        return {.type = InputEventType::Axis, .text = std::move(axis), .value = value};
    }
};

} // namespace facility
