/*
 * Turns the events of a frame into state that stays the same until the next one: what is held,
 * what just went down or up, the pointer, touches and text. BeginFrame comes first in each frame;
 * it remembers what was held, clears the per-frame values and passes the events to Apply, and the
 * getters then read the result. A release that arrives in the same frame as its press is put off
 * to the next frame, so even the shortest tap is seen as held once.
 */
#include "engine/services/input/Input.hpp"

#include <algorithm>

namespace facility {

namespace {

bool ValidButton(int button) { return button >= 0 && button < Input::mouseButtonCount; }

} // namespace

void Input::BeginFrame(std::span<const InputEvent> events)
{
    // Physical and on-screen keys count as one here, so pressing a key on one while the other
    // holds it is no new press.
    keysBefore = physicalKeys | onScreenKeys;
    keysDownThisFrame.reset();
    mouseBefore = mouseHeld;
    mouseDownThisFrame = {};
    // An ended touch stays listed for the frame it ended in, so that the game can see it, and goes
    // at the start of the next.
    std::erase_if(touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0F);
    }
    axisEvents.clear();
    mouseDelta = Vector2(0.0F);
    mouseScroll = Vector2(0.0F);
    typed.clear();
    typing.clear();
    anyDown = false;

    // Put-off events run before the new ones, which keeps their order. For a key tapped within
    // frame 1, GetKeyDown is true in frame 1 and GetKeyUp in frame 2.
    std::vector<InputEvent> pending = std::move(deferred);
    deferred.clear();
    pending.insert(pending.end(), events.begin(), events.end());
    for (const InputEvent& event : pending) {
        if (!Apply(event)) {
            deferred.push_back(event);
        }
    }
    // Taken after all events are applied, from the touch at the front of the list, which acts as
    // the pointer.
    firstTouchBegan = !touches.empty() && touches.front().phase == TouchPhase::Began;
    firstTouchEnded = !touches.empty() &&
                      (touches.front().phase == TouchPhase::Ended || touches.front().phase == TouchPhase::Canceled);
}

// Returns false when the event must wait for the next frame, and true when it is done with,
// including when it is ignored.
bool Input::Apply(const InputEvent& event)
{
    const std::size_t key = KeyIndex(event.key);
    switch (event.type) {
    case InputEventType::KeyDown:
    case InputEventType::OnScreenKeyDown: {
        if (key == 0 || key >= keyCodeCount) {
            return true;
        }
        auto& source = event.type == InputEventType::KeyDown ? physicalKeys : onScreenKeys;
        source.set(key);
        if (event.type == InputEventType::KeyDown) {
            typing.push_back(event);
        }
        // A key that was held when the frame began gives no new press, even if it was let go and
        // pressed again within the frame.
        if (!keysBefore.test(key)) {
            keysDownThisFrame.set(key);
            anyDown = true;
        }
        return true;
    }
    case InputEventType::KeyUp:
    case InputEventType::OnScreenKeyUp: {
        if (key == 0 || key >= keyCodeCount) {
            return true;
        }
        // Pressed in this frame, so the release waits; applying it now would leave GetKey false
        // for the whole tap.
        if (keysDownThisFrame.test(key)) {
            return false;
        }
        (event.type == InputEventType::KeyUp ? physicalKeys : onScreenKeys).reset(key);
        return true;
    }
    case InputEventType::MouseButtonDown:
        mousePosition = event.position;
        if (ValidButton(event.id)) {
            const auto button = static_cast<std::size_t>(event.id);
            mouseHeld[button] = true;
            if (!mouseBefore[button]) {
                mouseDownThisFrame[button] = true;
                anyDown = true;
            }
        }
        return true;
    case InputEventType::MouseButtonUp:
        if (ValidButton(event.id)) {
            const auto button = static_cast<std::size_t>(event.id);
            // Put off before the position is touched, so the release brings its position along in
            // the next frame.
            if (mouseDownThisFrame[button]) {
                return false;
            }
            mouseHeld[button] = false;
        }
        mousePosition = event.position;
        return true;
    case InputEventType::MouseMoved:
        mousePosition = event.position;
        mouseDelta += event.delta;
        return true;
    case InputEventType::MouseWheel:
        mouseScroll += event.delta;
        return true;
    // A repeat is passed on for typing and does not count as a press.
    case InputEventType::KeyRepeat:
        if (key != 0 && key < keyCodeCount) {
            typing.push_back(event);
        }
        return true;
    case InputEventType::Text:
        typed += event.text;
        typing.push_back(event);
        return true;
    case InputEventType::TextComposition:
        typing.push_back(event);
        return true;
    case InputEventType::Axis:
        // Events for the same axis add up within a frame, starting from 0.
        axisEvents[event.text] += event.value;
        return true;
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled: {
        const auto found = std::find_if(touches.begin(), touches.end(),
                                        [&](const Touch& touch) { return touch.fingerId == event.id; });
        // The same wait as for keys and buttons: Began must last a frame before the touch can end.
        if (found != touches.end() && found->phase == TouchPhase::Began) {
            return false;
        }
        ApplyTouch(event);
        return true;
    }
    case InputEventType::TouchBegan:
    case InputEventType::TouchMoved:
        ApplyTouch(event);
        return true;
    }
    return true;
}

void Input::ApplyTouch(const InputEvent& event)
{
    auto found =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& touch) { return touch.fingerId == event.id; });
    if (event.type == InputEventType::TouchBegan) {
        // A finger id that is still listed restarts in its old place, so the order of the touches
        // does not change.
        if (found == touches.end()) {
            touches.push_back({event.id, event.position, Vector2(0.0F), TouchPhase::Began});
        } else {
            *found = {event.id, event.position, Vector2(0.0F), TouchPhase::Began};
        }
        anyDown = true;
        return;
    }
    // A move or end for a finger that is not listed is ignored.
    if (found == touches.end()) {
        return;
    }
    // Movement adds up over the frame: going from 10 to 12 to 15 gives 5. The end event's own
    // movement counts too.
    found->deltaPosition += event.position - found->position;
    found->position = event.position;
    if (event.type == InputEventType::TouchMoved) {
        // A touch that began in this frame stays Began, although its position follows the finger.
        if (found->phase != TouchPhase::Began) {
            found->phase = TouchPhase::Moved;
        }
        return;
    }
    found->phase = event.type == InputEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
}

bool Input::GetKey(KeyCode key) const
{
    const std::size_t index = KeyIndex(key);
    return index < keyCodeCount && (physicalKeys.test(index) || onScreenKeys.test(index));
}

bool Input::GetKeyDown(KeyCode key) const
{
    const std::size_t index = KeyIndex(key);
    return index < keyCodeCount && keysDownThisFrame.test(index);
}

bool Input::GetKeyUp(KeyCode key) const
{
    const std::size_t index = KeyIndex(key);
    // Compares the start of the frame with now across both key sources, so a key let go on the
    // keyboard and still held on screen is not up.
    return index < keyCodeCount && keysBefore.test(index) && !GetKey(key);
}

bool Input::GetMouseButton(int button) const
{
    return ValidButton(button) && mouseHeld[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) const
{
    return ValidButton(button) && mouseDownThisFrame[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const
{
    // A negative button turns into a huge index here, but the check below comes first and stops it
    // from being used.
    const auto index = static_cast<std::size_t>(button);
    return ValidButton(button) && mouseBefore[index] && !mouseHeld[index];
}

float Input::GetAxis(std::string_view axis) const
{
    const auto found = axisEvents.find(axis);
    const float external = found == axisEvents.end() ? 0.0F : found->second;
    const auto pair = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0F : 0.0F; };
    if (axis == horizontal) {
        // Opposite keys cancel out, and two keys for one direction count once. D held with 0.5
        // from axis events gives 1.5, cut to 1.
        const float keys = pair(KeyCode::D, KeyCode::RightArrow) - pair(KeyCode::A, KeyCode::LeftArrow);
        return std::clamp(keys + external, -1.0F, 1.0F);
    }
    if (axis == vertical) {
        const float keys = pair(KeyCode::W, KeyCode::UpArrow) - pair(KeyCode::S, KeyCode::DownArrow);
        return std::clamp(keys + external, -1.0F, 1.0F);
    }
    // Mouse axes are movement over the frame and are not cut to the range -1 to 1.
    if (axis == mouseX) {
        return mouseDelta.x * mouseSensitivity + external;
    }
    if (axis == mouseY) {
        return mouseDelta.y * mouseSensitivity + external;
    }
    return external;
}

KeyCode Input::ButtonKey(std::string_view button) { return button == jump ? KeyCode::Space : KeyCode::None; }

bool Input::GetButton(std::string_view button) const { return GetKey(ButtonKey(button)); }

bool Input::GetButtonDown(std::string_view button) const { return GetKeyDown(ButtonKey(button)); }

bool Input::GetButtonUp(std::string_view button) const { return GetKeyUp(ButtonKey(button)); }

bool Input::GetPointer(int button) const
{
    // An ending first touch no longer holds the pointer, even with other fingers down; the mouse
    // button then decides.
    if (button == 0 && !touches.empty() && !firstTouchEnded) {
        return true;
    }
    return GetMouseButton(button);
}

bool Input::GetPointerDown(int button) const { return (button == 0 && firstTouchBegan) || GetMouseButtonDown(button); }

bool Input::GetPointerUp(int button) const { return (button == 0 && firstTouchEnded) || GetMouseButtonUp(button); }

// In its last frame an ended touch is still listed, so its final position can be read along with
// GetPointerUp.
Vector2 Input::PointerPosition() const { return touches.empty() ? mousePosition : touches.front().position; }

} // namespace facility
