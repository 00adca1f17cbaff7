#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

struct WindowSettings {
    std::string title = "Facility";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Creates no visible window (tests and offscreen runs still get a drawing context).
    bool hidden = false;
};

// Paused and Resumed: the app goes to the background and comes back (phones). FocusLost and FocusGained: the
// window stops and starts taking the keyboard and mouse (another window was chosen, or this one again).
enum class PlatformEventType { QuitRequested, Paused, Resumed, Resized, FocusLost, FocusGained };

// A size in pixels of the display or the window.
struct Resolution {
    int width = 0;
    int height = 0;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::QuitRequested;
    int width = 0;
    int height = 0;
};

// The window, its drawing context and the life of the app around the game: quit, pause and resume on
// phones, the folder for the player's files, the display mode and the pace of frames, outside pages.
class PlatformService {
public:
    virtual ~PlatformService() = default;

    [[nodiscard]] virtual std::string_view Name() const = 0;
    virtual Status Start(const WindowSettings& settings) = 0;
    // Appends what happened to the app since the last call; input events go to the input service.
    virtual void PumpEvents(std::vector<PlatformEvent>& events) = 0;
    // Size of the drawable area in pixels.
    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // The writable folder for saves and preferences, ending with a separator.
    [[nodiscard]] virtual std::string DataFolder() const = 0;
    virtual void SetCursorLocked(bool locked) = 0;
    // Text entry on (the soft keyboard on phones) while an input field has focus.
    virtual void SetTextInputActive(bool active) = 0;

    // Shows an outside page in the system's browser. Only http and https addresses are opened (IsWebAddress);
    // any other is refused with an error and nothing starts.
    virtual Status OpenUrl(std::string_view address) = 0;
    // Ends the app from the game's own code: the next pump reports QuitRequested.
    virtual void Quit() = 0;
    // The display's own size in pixels, the base of the game's resolution setting.
    [[nodiscard]] virtual Resolution NativeResolution() const = 0;
    // Resizes the window, or shows it full screen in the display mode closest to the size; the drawable size
    // changes at the next pump, with a Resized event.
    virtual Status SetResolution(Resolution size, bool fullscreen) = 0;
    // Frames per second the app aims for: each shown frame waits out the rest of its share of a second. 0 keeps
    // the platform's default, no wait beyond vsync.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // Showing a frame waits for the display's refresh when on.
    virtual void SetVsync(bool on) = 0;
};

} // namespace facility
