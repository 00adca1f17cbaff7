/*
 * Holds a queue of frames, each a list of events: Add, Press and Tap fill it counting from the
 * next poll, and Poll removes the front frame.
 */
#include "engine/services/input/ScriptedInputService.hpp"

#include <algorithm>

namespace facility {

void ScriptedInputService::Poll(std::vector<InputEvent>& events)
{
    if (frames.empty()) {
        return;
    }
    std::move(frames.front().begin(), frames.front().end(), std::back_inserter(events));
    frames.pop_front();
}

void ScriptedInputService::Add(InputEvent event, int framesAhead)
{
    const auto frame = static_cast<std::size_t>(std::max(framesAhead, 0));
    if (frames.size() <= frame) {
        // The gap is filled with empty frames: on an empty queue, framesAhead 2 makes three, and
        // the first two polls deliver nothing.
        frames.resize(frame + 1);
    }
    frames[frame].push_back(std::move(event));
}

void ScriptedInputService::Press(KeyCode key, int heldFrames)
{
    Add(InputEvent::Key(key, true));
    // The release comes at least one frame after the press, so heldFrames 0 acts as 1.
    Add(InputEvent::Key(key, false), std::max(heldFrames, 1));
}

void ScriptedInputService::Tap(Vector2 position, int heldFrames, bool asMouse)
{
    const int upFrame = std::max(heldFrames, 1);
    if (asMouse) {
        Add(InputEvent::MouseButton(0, true, position));
        Add(InputEvent::MouseButton(0, false, position), upFrame);
        return;
    }
    Add(InputEvent::Touch(InputEventType::TouchBegan, 0, position));
    Add(InputEvent::Touch(InputEventType::TouchEnded, 0, position), upFrame);
}

} // namespace facility
