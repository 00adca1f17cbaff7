#pragma once

#include <string>
#include <vector>

#include "engine/services/input/InputService.hpp"

namespace facility {

// The input the SDL platform gathered while pumping the window's events.
class SdlInputService : public InputService {
public:
    [[nodiscard]] std::string_view Name() const override { return "sdl"; }
    void Poll(std::vector<InputEvent>& events) override;
    [[nodiscard]] std::string ClipboardText() override;
    void Push(InputEvent event) { gathered.push_back(std::move(event)); }

private:
    std::vector<InputEvent> gathered;
};

} // namespace facility
