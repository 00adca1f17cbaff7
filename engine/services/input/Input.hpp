#pragma once

#include <array>
#include <bitset>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/services/input/InputEvent.hpp"
#include "engine/services/input/KeyCode.hpp"

namespace facility {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0F};
    Vector2 deltaPosition{0.0F};
    TouchPhase phase = TouchPhase::Began;
};

// What the player is doing this frame, built from the frame's events at the start of the frame. Keys,
// mouse buttons and touches that go down and up within one frame are seen down in that frame and up in the
// next, so a quick tap is never lost.
//
// Axes: "Horizontal" (D or right arrow minus A or left arrow) and "Vertical" (W or up arrow minus S or down
// arrow) are raw values in [-1, 1] without smoothing; "Mouse X" and "Mouse Y" are the mouse movement times
// the sensitivity. Axis events of the frame add to these (an on-screen stick, touch look) or give any other
// axis its value.
class Input {
public:
    static constexpr int mouseButtonCount = 3;
    static constexpr std::string_view horizontal = "Horizontal";
    static constexpr std::string_view vertical = "Vertical";
    static constexpr std::string_view mouseX = "Mouse X";
    static constexpr std::string_view mouseY = "Mouse Y";
    static constexpr std::string_view jump = "Jump";

    float mouseSensitivity = 0.1F;

    void BeginFrame(std::span<const InputEvent> events);

    [[nodiscard]] bool GetKey(KeyCode key) const;
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    [[nodiscard]] bool GetKeyUp(KeyCode key) const;
    // A key, mouse button or touch began this frame.
    [[nodiscard]] bool AnyKeyDown() const { return anyDown; }

    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }

    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector2 MousePosition() const { return mousePosition; }
    // Wheel notches turned this frame: y away from the player, x to the right.
    [[nodiscard]] Vector2 MouseScrollDelta() const { return mouseScroll; }

    [[nodiscard]] float GetAxis(std::string_view axis) const;
    // Named buttons: "Jump" is Space.
    [[nodiscard]] bool GetButton(std::string_view button) const;
    [[nodiscard]] bool GetButtonDown(std::string_view button) const;
    [[nodiscard]] bool GetButtonUp(std::string_view button) const;

    // The pointer that plays the game: the first touch, else the mouse. Button 0 is the touch or the left
    // mouse button, button 1 the right mouse button.
    [[nodiscard]] bool GetPointer(int button) const;
    [[nodiscard]] bool GetPointerDown(int button) const;
    [[nodiscard]] bool GetPointerUp(int button) const;
    [[nodiscard]] Vector2 PointerPosition() const;

    // UTF-8 text typed this frame.
    [[nodiscard]] const std::string& InputString() const { return typed; }
    // This frame's typing in the order it came: keyboard keys going down and repeating, typed text and text
    // compositions (for an input field; keys held by on-screen buttons are not typing).
    [[nodiscard]] std::span<const InputEvent> TypingEvents() const { return typing; }

private:
    // Returns false when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    void ApplyTouch(const InputEvent& event);
    [[nodiscard]] static std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }
    [[nodiscard]] static KeyCode ButtonKey(std::string_view button);

    std::bitset<keyCodeCount> physicalKeys;
    std::bitset<keyCodeCount> onScreenKeys;
    std::bitset<keyCodeCount> keysBefore;
    std::bitset<keyCodeCount> keysDownThisFrame;
    std::array<bool, mouseButtonCount> mouseHeld{};
    std::array<bool, mouseButtonCount> mouseBefore{};
    std::array<bool, mouseButtonCount> mouseDownThisFrame{};
    std::vector<Touch> touches;
    std::vector<InputEvent> deferred;
    std::map<std::string, float, std::less<>> axisEvents;
    Vector2 mousePosition{0.0F};
    Vector2 mouseDelta{0.0F};
    Vector2 mouseScroll{0.0F};
    std::string typed;
    std::vector<InputEvent> typing;
    bool anyDown = false;
    bool firstTouchBegan = false;
    bool firstTouchEnded = false;
};

} // namespace facility
