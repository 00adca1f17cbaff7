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

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::QuitRequested;
    int width = 0;
    int height = 0;
};

// The window, its drawing context and the life of the app around the game: quit, pause and resume on
// phones, the folder for the player's files.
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
};

} // namespace facility
