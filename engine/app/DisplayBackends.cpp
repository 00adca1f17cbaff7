#include "engine/app/DisplayBackends.hpp"

#include "engine/backends/gles3/Gles3RenderService.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/input/ScriptedInputService.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"

namespace facility {

namespace {

DisplayBackends Headless(const WindowSettings& window, const std::string& dataFolder)
{
    DisplayBackends backends;
    backends.platform = std::make_unique<NullPlatformService>(dataFolder);
    (void)backends.platform->Start(window);
    backends.scriptedInput = std::make_unique<ScriptedInputService>();
    backends.input = backends.scriptedInput.get();
    backends.renderer = std::make_unique<NullRenderService>();
    return backends;
}

} // namespace

DisplayBackends CreateDisplayBackends(const WindowSettings& window, bool headless,
                                      const std::string& headlessDataFolder)
{
    if (headless) {
        Log::Info("display: headless");
        return Headless(window, headlessDataFolder);
    }
    auto sdl = std::make_unique<SdlPlatformService>();
    if (const Status started = sdl->Start(window); !started) {
        Log::Warning("display: sdl failed to start (" + started.message() + "); running headless");
        return Headless(window, headlessDataFolder);
    }
    DisplayBackends backends;
    backends.input = &sdl->Input();
    auto gles3 = std::make_unique<Gles3RenderService>();
    if (const Status started = gles3->Start(); started) {
        Log::Info("display: sdl with gles3");
        backends.renderer = std::move(gles3);
    } else {
        Log::Warning("display: gles3 failed to start (" + started.message() + "); drawing nothing");
        backends.renderer = std::make_unique<NullRenderService>();
    }
    backends.platform = std::move(sdl);
    return backends;
}

} // namespace facility
