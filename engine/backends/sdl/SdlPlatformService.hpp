#pragma once

#include <cstdint>
#include <map>

#include "engine/backends/sdl/SdlInputService.hpp"
#include "engine/services/platform/FramePacer.hpp"
#include "engine/services/platform/PlatformService.hpp"

struct SDL_Window;
union SDL_Event;

namespace facility {

// A window with an OpenGL ES 3.0 context through SDL2, and its events: app events for the engine, input
// events for the SDL input service. Works on a desktop, under Xvfb and with SDL's offscreen video driver.
class SdlPlatformService : public PlatformService {
public:
    SdlPlatformService() = default;
    ~SdlPlatformService() override;
    SdlPlatformService(const SdlPlatformService&) = delete;
    SdlPlatformService& operator=(const SdlPlatformService&) = delete;

    [[nodiscard]] std::string_view Name() const override { return "sdl"; }
    Status Start(const WindowSettings& settings) override;
    void PumpEvents(std::vector<PlatformEvent>& events) override;
    [[nodiscard]] int Width() const override { return drawableWidth; }
    [[nodiscard]] int Height() const override { return drawableHeight; }
    void Present() override;
    [[nodiscard]] std::string DataFolder() const override;
    void SetCursorLocked(bool locked) override;
    void SetTextInputActive(bool active) override;
    // Hands the address to the system's opener as one argument, through no shell.
    Status OpenUrl(std::string_view address) override;
    void Quit() override { quitAsked = true; }
    [[nodiscard]] Resolution NativeResolution() const override;
    Status SetResolution(Resolution size, bool fullscreen) override;
    // Without a target, frames are paced to about the display's refresh rate, so a driver that does not wait for
    // the display (offscreen, or vsync refused) is never handed frames much faster than it shows them.
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetVsync(bool on) override;

    [[nodiscard]] InputService& Input() { return input; }

private:
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& events);
    void UpdateSizes();
    [[nodiscard]] Vector2 FromWindow(float x, float y) const;
    int FingerSlot(std::int64_t finger, bool began);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    std::map<std::int64_t, int> fingers;
    FramePacer pacer;
    bool quitAsked = false;
    SdlInputService input;
};

} // namespace facility
