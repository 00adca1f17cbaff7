#pragma once

#include <string>
#include <vector>

#include "engine/services/platform/PlatformService.hpp"

namespace facility {

// No window: a fixed screen size, app events queued by tests, and a data folder chosen by the caller. The calls
// that would reach the system (outside pages, quit, display mode, frame pace) are recorded for tests to read.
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
    Status OpenUrl(std::string_view address) override;
    void Quit() override;
    [[nodiscard]] Resolution NativeResolution() const override { return native; }
    Status SetResolution(Resolution size, bool fullscreen) override;
    void SetTargetFrameRate(int framesPerSecond) override { frameRate = framesPerSecond; }
    void SetVsync(bool on) override { vsync = on; }

    struct ResolutionRequest {
        Resolution size;
        bool fullscreen = false;
    };

    // Queues an app event for the next pump; a resize also changes the size.
    void Push(const PlatformEvent& event) { queued.push_back(event); }
    [[nodiscard]] int FramesPresented() const { return presented; }
    [[nodiscard]] bool CursorLocked() const { return cursorLocked; }
    [[nodiscard]] bool TextInputActive() const { return textInput; }
    // The addresses that would have reached the browser, in order (refused ones never do).
    [[nodiscard]] const std::vector<std::string>& OpenedAddresses() const { return opened; }
    [[nodiscard]] int QuitCalls() const { return quitCalls; }
    [[nodiscard]] const std::vector<ResolutionRequest>& ResolutionRequests() const { return resolutions; }
    [[nodiscard]] bool Fullscreen() const { return fullscreen; }
    [[nodiscard]] int TargetFrameRate() const { return frameRate; }
    [[nodiscard]] bool Vsync() const { return vsync; }
    void SetNativeResolution(Resolution size) { native = size; }

private:
    std::string dataFolder;
    int width = 1280;
    int height = 720;
    int presented = 0;
    bool cursorLocked = false;
    bool textInput = false;
    std::vector<PlatformEvent> queued;
    std::vector<std::string> opened;
    int quitCalls = 0;
    Resolution native{1920, 1080};
    std::vector<ResolutionRequest> resolutions;
    bool fullscreen = false;
    int frameRate = 0;
    bool vsync = true;
};

} // namespace facility
