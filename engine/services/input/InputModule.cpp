/*
 * Runs the input phase of a frame. PollInput first drains the platform's events, so pause
 * listeners are called before the frame's input is built, then gathers the input events into one
 * list for BeginFrame. The interface is fed last because it reads the finished input state, and
 * whether a field then has the focus decides if text input is active on the platform.
 */
#include "engine/services/input/InputModule.hpp"

#include "engine/core/Guard.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/UiMirror.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility {

InputModule::InputModule(SceneManager& scenes, PlatformService& platform, InputService& input)
    : sceneManager(scenes), window(platform), source(input)
{
    scenes.services().Provide<Input>(state);
    scenes.services().Provide<PlatformService>(window);
    scenes.services().Provide<InputModule>(*this);
}

InputModule::~InputModule()
{
    // The services are withdrawn in the reverse order of the constructor, while the members they
    // were given still exist.
    sceneManager.services().Withdraw<InputModule>(*this);
    sceneManager.services().Withdraw<PlatformService>(window);
    sceneManager.services().Withdraw<Input>(state);
}

int InputModule::SubscribePause(PauseListener listener)
{
    // The entry is stored under the same number that is returned: the first subscription gets 1,
    // the second 2.
    pauseListeners.emplace_back(nextSubscription, std::move(listener));
    return nextSubscription++;
}

void InputModule::Unsubscribe(int subscription)
{
    std::erase_if(pauseListeners, [subscription](const auto& entry) { return entry.first == subscription; });
}

void InputModule::PollInput()
{
    appEvents.clear();
    window.PumpEvents(appEvents);
    for (const PlatformEvent& event : appEvents) {
        switch (event.type) {
        case PlatformEventType::QuitRequested:
            quit = true;
            break;
        case PlatformEventType::Paused:
            DeliverPause(true);
            break;
        case PlatformEventType::Resumed:
            DeliverPause(false);
            break;
        case PlatformEventType::FocusLost:
            focused = false;
            break;
        case PlatformEventType::FocusGained:
            focused = true;
            break;
        case PlatformEventType::Resized:
            break;
        }
    }
    events.clear();
    source.Poll(events);
    // Queued events follow the polled ones and are delivered once, while held axes are added again
    // in every frame until released.
    events.insert(events.end(), queued.begin(), queued.end());
    queued.clear();
    for (const auto& [axis, value] : heldAxes) {
        events.push_back(InputEvent::AxisValue(axis, value));
    }
    state.BeginFrame(events);
    FeedInterface();
}

void InputModule::DeliverPause(bool nowPaused)
{
    // A repeated pause or resume event ends here, so listeners hear only changes.
    if (nowPaused == paused) {
        return;
    }
    paused = nowPaused;
    // Iterates over a copy, because a listener that subscribes or unsubscribes would otherwise
    // invalidate the loop; one removed during delivery is still called this time.
    const auto current = pauseListeners;
    for (const auto& entry : current) {
        const auto& listener = entry.second;
        CallGuarded("InputModule", nowPaused ? "OnApplicationPause" : "OnApplicationResume",
                    [&listener, nowPaused] { listener(nowPaused); });
    }
}

void InputModule::FeedInterface()
{
    UiSystem* ui = sceneManager.services().Find<UiSystem>();
    if (ui == nullptr) {
        return;
    }
    ui->SetScreenSize(window.Width(), window.Height());
    MirrorInterface(sceneManager, *ui);
    ui->ProcessInput(state, [this] { return source.ClipboardText(); });
    ui->Update(sceneManager.time().unscaledDeltaTime());
    const bool typing = static_cast<bool>(ui->FocusedInputField());
    // The platform is told only when typing starts or stops, not in every frame.
    if (typing != textInputShown) {
        textInputShown = typing;
        window.SetTextInputActive(typing);
    }
}

} // namespace facility
