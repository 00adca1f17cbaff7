/*
 * Builds the platform, the input and the renderer in that order, because each choice rests on the
 * one before. The platform and the renderer come from registries of named factories; the SDL and
 * OpenGL ES factories start their backend before handing it over, or return the failed status. One
 * captured pointer records whether SDL started, and it then decides both the input source and the
 * renderer.
 */
#include "engine/app/DisplayBackends.hpp"

#include "engine/app/BackendRegistry.hpp"
#include "engine/backends/gles3/Gles3RenderService.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "engine/services/input/ScriptedInputService.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"

namespace facility {

namespace {

// The name every service gives its do-nothing twin.
constexpr std::string_view NullBackend = "null";

} // namespace

DisplayBackends CreateDisplayBackends(const WindowSettings& window, bool headless,
                                      const std::string& headlessDataFolder)
{
    // Set only by the SDL factory after a successful start, so it stays null both when headless
    // was asked for and when the window failed to open.
    InputService* windowInput = nullptr;
    BackendRegistry<PlatformService> platforms("display");
    platforms.Register("sdl", [&]() -> Result<std::unique_ptr<PlatformService>> {
        auto sdl = std::make_unique<SdlPlatformService>();
        if (Status started = sdl->Start(window); !started) {
            return started;
        }
        // The input object belongs to the SDL service; moving the unique_ptr below does not move
        // the service, so the address stays good.
        windowInput = &sdl->Input();
        return std::unique_ptr<PlatformService>(std::move(sdl));
    });
    platforms.Register(std::string(NullBackend), [&]() -> Result<std::unique_ptr<PlatformService>> {
        auto none = std::make_unique<NullPlatformService>(headlessDataFolder);
        (void)none->Start(window);
        return std::unique_ptr<PlatformService>(std::move(none));
    });

    DisplayBackends backends;
    std::string platform;
    backends.platform = platforms.Create(headless ? NullBackend : std::string_view{}, &platform);
    if (windowInput != nullptr) {
        backends.input = windowInput;
    } else {
        // The struct owns this one, while `input` is a plain pointer in both cases.
        backends.scriptedInput = std::make_unique<ScriptedInputService>();
        backends.input = backends.scriptedInput.get();
    }

    // The renderer draws into the window's context, so without a window only the null renderer can start.
    BackendRegistry<RenderService> renderers("render");
    renderers.Register("gles3", []() -> Result<std::unique_ptr<RenderService>> {
        auto gles3 = std::make_unique<Gles3RenderService>();
        if (Status started = gles3->Start(); !started) {
            return started;
        }
        return std::unique_ptr<RenderService>(std::move(gles3));
    });
    renderers.Register(std::string(NullBackend), []() -> Result<std::unique_ptr<RenderService>> {
        return std::unique_ptr<RenderService>(std::make_unique<NullRenderService>());
    });
    backends.renderer = renderers.Create(windowInput != nullptr ? std::string_view{} : NullBackend);
    return backends;
}

} // namespace facility
