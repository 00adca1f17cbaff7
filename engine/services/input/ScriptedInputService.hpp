#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/services/input/InputService.hpp"

namespace facility {

// Input written by a test: each Poll() delivers one frame's events.
class ScriptedInputService : public InputService {
public:
    [[nodiscard]] std::string_view Name() const override { return "scripted"; }
    void Poll(std::vector<InputEvent>& events) override;
    [[nodiscard]] std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string text) { clipboard = std::move(text); }

    // Queues an event for the frame that many polls ahead (0: the next frame).
    void Add(InputEvent event, int framesAhead = 0);
    // A key press held for some frames: down in the next frame, up after the held frames.
    void Press(KeyCode key, int heldFrames = 1);
    // A touch (or left click when asMouse) at a point, lifted after the held frames.
    void Tap(Vector2 position, int heldFrames = 1, bool asMouse = false);
    [[nodiscard]] bool IsFinished() const { return frames.empty(); }

private:
    std::deque<std::vector<InputEvent>> frames;
    std::string clipboard;
};

} // namespace facility
