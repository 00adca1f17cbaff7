#pragma once

#include <string>
#include <vector>

#include "engine/services/platform/PlatformService.hpp"

namespace facility {

// No window: a fixed screen size, app events queued by tests, and a data folder chosen by the caller.
class NullPlatformService : public PlatformService {
public:
    explicit NullPlatformService(std::string dataFolder = "./");

    [[nodiscard]] std::string_view Name() const override { return "null"; }
    Status Start(const WindowSettings& settings) override;
    void PumpEvents(std::vector<PlatformEvent>& events) override;
    [[nodiscard]] int Width() const override { return width; }
    [[nodiscard]] int Height() const override { return height; }
    void Present() override { ++presented; }
    [[nodiscard]] std::string DataFolder() const override { return dataFolder; }
    void SetCursorLocked(bool locked) override { cursorLocked = locked; }
    void SetTextInputActive(bool active) override { textInput = active; }

    // Queues an app event for the next pump; a resize also changes the size.
    void Push(const PlatformEvent& event) { queued.push_back(event); }
    [[nodiscard]] int FramesPresented() const { return presented; }
    [[nodiscard]] bool CursorLocked() const { return cursorLocked; }
    [[nodiscard]] bool TextInputActive() const { return textInput; }

private:
    std::string dataFolder;
    int width = 1280;
    int height = 720;
    int presented = 0;
    bool cursorLocked = false;
    bool textInput = false;
    std::vector<PlatformEvent> queued;
};

} // namespace facility
