#pragma once

#include <memory>
#include <string>

#include "engine/services/input/InputService.hpp"
#include "engine/services/platform/PlatformService.hpp"
#include "engine/services/render/RenderService.hpp"

namespace facility {

// The window, input and renderer the game runs with. The input service belongs to the platform (SDL gathers
// input while it pumps the window's events) or, in headless runs, to `scriptedInput`.
struct DisplayBackends {
    std::unique_ptr<PlatformService> platform;
    std::unique_ptr<InputService> scriptedInput;
    InputService* input = nullptr;
    std::unique_ptr<RenderService> renderer;
};

// Headless: no window, scripted input, the null renderer, with the player's files in `headlessDataFolder`.
// Otherwise an SDL window with an OpenGL ES 3 renderer; a window that cannot open falls back to the headless
// set, and a context without OpenGL ES 3 keeps the window with the null renderer, each with a warning.
DisplayBackends CreateDisplayBackends(const WindowSettings& window, bool headless,
                                      const std::string& headlessDataFolder);

} // namespace facility
