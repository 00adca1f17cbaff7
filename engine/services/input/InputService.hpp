#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/input/InputEvent.hpp"

namespace facility {

// Where a frame's input comes from: the window system, or a script in tests and headless runs.
class InputService {
public:
    virtual ~InputService() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;
    // Appends the events that arrived since the last call, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    // The text on the system's clipboard, read when the player pastes; empty when there is none.
    [[nodiscard]] virtual std::string ClipboardText() = 0;
};

} // namespace facility
