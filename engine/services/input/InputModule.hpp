#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/FrameHooks.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/input/InputService.hpp"
#include "engine/services/platform/PlatformService.hpp"

namespace facility {

class SceneManager;

// The input phase, first in every frame: the app's events (quit, pause, resume, focus), then the frame's input events
// into `Input`, then pointers and typed text into the interface (which never takes them away from the game),
// with the soft keyboard shown while an input field has the focus. It offers `Input` and the platform to
// components through the scene's services.
class InputModule final : public FrameHooks {
public:
    using PauseListener = std::function<void(bool paused)>;

    // Borrows both; they must outlive the module.
    InputModule(SceneManager& scenes, PlatformService& platform, InputService& input);
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    [[nodiscard]] Input& input() { return state; }
    [[nodiscard]] PlatformService& platform() { return window; }

    // Called with true when the app goes to the background and false when it comes back, in the input phase,
    // in the order of subscription. Returns an id for Unsubscribe.
    int SubscribePause(PauseListener listener);
    void Unsubscribe(int subscription);
    [[nodiscard]] bool IsPaused() const { return paused; }
    // The window takes the keyboard and mouse (true until the platform says otherwise).
    [[nodiscard]] bool HasFocus() const { return focused; }
    // The window was closed or the system asked the app to end.
    [[nodiscard]] bool QuitRequested() const { return quit; }

    // The on-screen controls: an event for the next frame, and an axis value given in every frame until released
    // (a stick held off centre).
    void QueueEvent(InputEvent event) { queued.push_back(std::move(event)); }
    void HoldAxis(const std::string& axis, float value) { heldAxes[axis] = value; }
    void ReleaseAxis(const std::string& axis) { heldAxes.erase(axis); }

    void PollInput() override;

private:
    void DeliverPause(bool nowPaused);
    void FeedInterface();

    SceneManager& sceneManager;
    PlatformService& window;
    InputService& source;
    Input state;
    std::vector<PlatformEvent> appEvents;
    std::vector<InputEvent> events;
    std::vector<InputEvent> queued;
    std::map<std::string, float, std::less<>> heldAxes;
    std::vector<std::pair<int, PauseListener>> pauseListeners;
    int nextSubscription = 1;
    bool paused = false;
    bool focused = true;
    bool quit = false;
    bool textInputShown = false;
};

} // namespace facility
