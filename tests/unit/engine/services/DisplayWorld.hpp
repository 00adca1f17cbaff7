#pragma once

#include <memory>

#include "engine/services/input/InputModule.hpp"
#include "engine/services/input/ScriptedInputService.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {

// A headless engine with the input and render modules over null back-ends: an 800 by 600 screen, input from a
// script, and a renderer that draws nothing but keeps every parameter and computes visibility.
struct DisplayWorld {
    HeadlessEngine headless;
    NullPlatformService platform{"/tmp"};
    ScriptedInputService script;
    NullRenderService* renderer = nullptr;
    std::unique_ptr<InputModule> input;
    std::unique_ptr<RenderModule> render;
    SceneBuilder build{headless.scenes()};

    DisplayWorld()
    {
        (void)platform.Start({.width = 800, .height = 600});
        auto nullRenderer = std::make_unique<NullRenderService>();
        renderer = nullRenderer.get();
        input = std::make_unique<InputModule>(headless.scenes(), platform, script);
        render = std::make_unique<RenderModule>(headless.scenes(), platform, std::move(nullRenderer), "data");
        headless.engine().AddHooks(*input);
        headless.engine().AddHooks(*render);
    }
    ~DisplayWorld()
    {
        headless.engine().RemoveHooks(*render);
        headless.engine().RemoveHooks(*input);
    }
    DisplayWorld(const DisplayWorld&) = delete;
    DisplayWorld& operator=(const DisplayWorld&) = delete;

    [[nodiscard]] SceneManager& scenes() { return headless.scenes(); }
    [[nodiscard]] RenderScene& scene() { return render->scene(); }
    void Step() { headless.Step(); }
};

} // namespace facility::test
