/*
 * Runs the game's window on SDL: opens it with an OpenGL ES context, turns SDL's event queue into
 * platform and input events, and paces and shows the frames. Start comes first, since it makes the
 * window and context the rest works on. PumpEvents then drains the queue through Translate, which
 * appends app and window events to the caller's list and pushes keys, text, mouse and touches into
 * the input service. Mouse and touch positions are converted with the sizes UpdateSizes stores, so
 * these must follow each change of the window.
 */
#include "engine/backends/sdl/SdlPlatformService.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/backends/sdl/LoadedLibraries.hpp"
#include "engine/backends/sdl/SdlKeys.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/platform/WebAddress.hpp"

namespace facility {

namespace {

// Both names are part of the path DataFolder returns, so changing either one leaves the files
// already saved there behind.
constexpr const char* organisation = "Facility";
constexpr const char* application = "Facility";
// The frame rate of a display that does not say its own.
constexpr int defaultRefreshRate = 60;
// Without a target, frames are paced a little faster than the display refreshes: where vsync works it sets the
// pace alone (a display that says 59 may show 59.94), and a driver that does not wait is still held back.
constexpr int refreshMargin = 2;

// SDL numbers the middle button before the right one; the game has left 0, right 1, middle 2. For
// other buttons -1 makes Translate drop the event.
int MouseButtonIndex(std::uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

SdlPlatformService::~SdlPlatformService()
{
    // Has to run while the window still exists, because only libraries loaded at that moment are
    // kept.
    if (window != nullptr) {
        KeepLoadedLibrariesUntilExit();
    }
    // Teardown goes in the reverse order of Start, and each step checks that Start got that far,
    // so a start that failed halfway is cleaned up here too.
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit.
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The last user of SDL also closes what SDL opened for itself (the session bus under X).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

// Stops at the first failure with SDL's own error text and leaves whatever was already made to the
// destructor.
Status SdlPlatformService::Start(const WindowSettings& settings)
{
    // Touches stay touches and the mouse stays a mouse: the input layer merges them itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android then sends its back button as the key SDLK_AC_BACK, which KeyFromSdl maps to Escape,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Status::Error(std::string("SDL video did not start: ") + SDL_GetError());
    }
    videoStarted = true;
    // SDL reads these attributes while creating the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high DPI allowed, the drawable can have more pixels than the window, which is why both
    // sizes are stored.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
    if (window == nullptr) {
        return Status::Error(std::string("SDL could not open a window: ") + SDL_GetError());
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return Status::Error(std::string("SDL could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made current. A refusal
    // is not an error, as the pacer still limits the frames.
    SDL_GL_SetSwapInterval(1);
    // Zero means no chosen rate, so the pace comes from the window's display; the window must
    // exist by now.
    SetTargetFrameRate(0);
    // SDL can begin with text input on; here it stays off until SetTextInputActive asks for it.
    SDL_StopTextInput();
    UpdateSizes();
    Log::Info(std::string("Window ") + std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight) +
              " on the " + SDL_GetCurrentVideoDriver() + " video driver");
    return Status::Ok();
}

void SdlPlatformService::UpdateSizes()
{
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
}

Vector2 SdlPlatformService::FromWindow(float x, float y) const
{
    return ScreenFromWindow(x, y, windowWidth, windowHeight, drawableWidth, drawableHeight);
}

void SdlPlatformService::PumpEvents(std::vector<PlatformEvent>& events)
{
    // The flag is cleared as it is reported, so one request gives one QuitRequested, ahead of what
    // SDL has queued.
    if (quitAsked) {
        quitAsked = false;
        events.push_back({PlatformEventType::QuitRequested});
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, events);
    }
}

// A finger keeps its number from touching down until it lifts. A move or lift of a finger that is
// not in the map gives -1, and Translate ignores it.
int SdlPlatformService::FingerSlot(std::int64_t finger, bool began)
{
    if (const auto found = fingers.find(finger); found != fingers.end()) {
        return found->second;
    }
    if (!began) {
        return -1;
    }
    // Finger ids from the system are large and arbitrary; the game sees the lowest free small number.
    int slot = 0;
    // Tries 0, 1, 2 and so on: with slots 0 and 2 held, a new finger gets 1.
    while (std::any_of(fingers.begin(), fingers.end(), [slot](const auto& entry) { return entry.second == slot; })) {
        ++slot;
    }
    fingers[finger] = slot;
    return slot;
}

void SdlPlatformService::Translate(const SDL_Event& event, std::vector<PlatformEvent>& events)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        events.push_back({PlatformEventType::QuitRequested});
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        events.push_back({PlatformEventType::Paused});
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        events.push_back({PlatformEventType::Resumed});
        return;
    case SDL_WINDOWEVENT:
        // SDL sends this for a resize by the user and for one made through SDL_SetWindowSize, so
        // the stored sizes follow SetResolution as well.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateSizes();
            events.push_back({PlatformEventType::Resized, drawableWidth, drawableHeight});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            events.push_back({PlatformEventType::FocusLost});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            events.push_back({PlatformEventType::FocusGained});
        }
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const auto key = KeyEventFromSdl(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0)) {
            input.Push(*key);
        }
        return;
    case SDL_TEXTINPUT:
        input.Push(InputEvent::TextTyped(event.text.text));
        return;
    case SDL_TEXTEDITING:
        input.Push(InputEvent::Composition(event.edit.text, event.edit.start));
        return;
    case SDL_MOUSEMOTION:
        // Motion that SDL derives from a touch is skipped, since the finger events already report
        // it.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            const Vector2 position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // FromWindow converts points, not distances, so the converted origin is taken off
            // again. With a drawable 600 high at scale 1, a yrel of 5 becomes 595 - 600 = -5,
            // which is downwards for the game.
            const Vector2 origin = FromWindow(0.0F, 0.0F);
            const Vector2 delta =
                FromWindow(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) - origin;
            input.Push(InputEvent::MouseMove(position, delta));
        }
        return;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            const bool flipped = event.wheel.direction == static_cast<Uint32>(SDL_MOUSEWHEEL_FLIPPED);
            input.Push(InputEvent::MouseWheel(WheelFromSdl(event.wheel.preciseX, event.wheel.preciseY, flipped)));
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = MouseButtonIndex(event.button.button);
        if (event.button.which != SDL_TOUCH_MOUSEID && button >= 0) {
            input.Push(InputEvent::MouseButton(
                button, event.type == SDL_MOUSEBUTTONDOWN,
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
        }
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) {
            return;
        }
        // SDL gives finger positions as fractions of the window from the top left, so they need no
        // window size: y 0.25 on a height of 1000 becomes 750.
        const Vector2 position{event.tfinger.x * static_cast<float>(drawableWidth),
                               (1.0F - event.tfinger.y) * static_cast<float>(drawableHeight)};
        const InputEventType phase = event.type == SDL_FINGERDOWN     ? InputEventType::TouchBegan
                                     : event.type == SDL_FINGERMOTION ? InputEventType::TouchMoved
                                                                      : InputEventType::TouchEnded;
        // The slot was looked up before this, so the lift still carries its number while the next
        // finger down can take it.
        if (phase == InputEventType::TouchEnded) {
            fingers.erase(event.tfinger.fingerId);
        }
        input.Push(InputEvent::Touch(phase, slot, position));
        return;
    }
    default:
        return;
    }
}

void SdlPlatformService::Present()
{
    if (window == nullptr) {
        return;
    }
    // Ticks divided by ticks per second give seconds, the unit the sleep takes.
    const double now =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (const double wait = pacer.WaitBeforeShowing(now); wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SDL_GL_SwapWindow(window);
}

Status SdlPlatformService::OpenUrl(std::string_view address)
{
    // SDL_OpenURL would pass other schemes, such as file, on to the system, so they are refused
    // before it is called.
    if (!IsWebAddress(address)) {
        return Status::Error("not an http or https address: the browser opens none other");
    }
    // SDL starts the desktop's opener (or the phone's browser) with the address as its argument, never a shell.
    if (SDL_OpenURL(std::string(address).c_str()) != 0) {
        return Status::Error(std::string("the browser could not be started: ") + SDL_GetError());
    }
    return Status::Ok();
}

Resolution SdlPlatformService::NativeResolution() const
{
    // Without a window, or when SDL returns a negative index for a failure, the first display is
    // used.
    const int display = window != nullptr ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_DisplayMode mode;
    // The desktop mode stays the display's own even while SetResolution has it in another
    // full-screen mode.
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return {drawableWidth, drawableHeight};
    }
    return {mode.w, mode.h};
}

Status SdlPlatformService::SetResolution(Resolution size, bool fullscreen)
{
    if (size.width < 1 || size.height < 1) {
        return Status::Error("a resolution needs a width and a height of at least one pixel");
    }
    if (window == nullptr) {
        return Status::Error("no window to resize");
    }
    // A full-screen window takes its size from the display mode, so full screen is left before the
    // size is set.
    if (!fullscreen) {
        if (SDL_SetWindowFullscreen(window, 0) != 0) {
            return Status::Error(std::string("the window could not leave full screen: ") + SDL_GetError());
        }
        SDL_SetWindowSize(window, size.width, size.height);
        return Status::Ok();
    }
    // The refresh rate and pixel format stay zero, which lets SDL take them from the desktop mode.
    SDL_DisplayMode wanted{};
    wanted.w = size.width;
    wanted.h = size.height;
    SDL_DisplayMode closest{};
    // SDL returns null when every mode is smaller than the wanted one; the switch below then goes
    // ahead with the window's present display mode.
    if (SDL_GetClosestDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &wanted, &closest) != nullptr) {
        SDL_SetWindowDisplayMode(window, &closest);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        return Status::Error(std::string("the window could not go full screen: ") + SDL_GetError());
    }
    return Status::Ok();
}

void SdlPlatformService::SetTargetFrameRate(int framesPerSecond)
{
    if (framesPerSecond > 0) {
        pacer.SetTargetFrameRate(framesPerSecond);
        return;
    }
    SDL_DisplayMode mode{};
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    // A display may report a rate of 0 when it does not know it. That and a failed query fall back
    // to the default, giving 60 + 2 = 62; a 144 Hz display gives 146.
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    pacer.SetTargetFrameRate((known ? mode.refresh_rate : defaultRefreshRate) + refreshMargin);
}

void SdlPlatformService::SetVsync(bool on)
{
    if (window != nullptr && SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Warning(std::string("vsync could not be switched: ") + SDL_GetError());
    }
}

std::string SdlPlatformService::DataFolder() const
{
    char* path = SDL_GetPrefPath(organisation, application);
    if (path == nullptr) {
        // Ends in a separator like the path from SDL, so a file name can be appended to either.
        return "./";
    }
    std::string folder(path);
    SDL_free(path);
    return folder;
}

// Relative mode hides the cursor but still reports xrel and yrel, from which Translate makes the
// movement.
void SdlPlatformService::SetCursorLocked(bool locked) { SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE); }

// While active, SDL sends the typed and composed text that Translate passes on, and may show an
// on-screen keyboard.
void SdlPlatformService::SetTextInputActive(bool active)
{
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

} // namespace facility
