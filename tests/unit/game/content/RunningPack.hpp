#pragma once

// A content pack running beside a test's own objects: a render module over the null renderer, and a content
// registry that holds the pack's pictures (made in code, named as a bundle pack names them) with `original`
// off. The registry never starts, so no pack chain and no menu hop run; it only answers the look-ups.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/LoadFiles.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility::test {

class RunningPack {
public:
    RunningPack(HeadlessEngine& engine, const std::vector<std::string>& pictures) : headless(engine)
    {
        platform.Start({.width = 80, .height = 60});
        headless.engine().AddHooks(render);
        GameObject& object = headless.scenes().CreateObject("LoadFiles");
        object.SetActive(false);
        headless.scenes().DontDestroyOnLoad(object);
        registry = &object.AddComponent<LoadFiles>();
        registry->original = false;
        for (const std::string& name : pictures) {
            Image image{.name = name, .width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(16, 255)};
            const TextureId texture = *render.scene().CreateTexture(std::move(image));
            registry->SelectedMod.textures.push_back({name, texture, 2, 2});
        }
        LoadFiles::instance = *registry;
    }
    ~RunningPack()
    {
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(render);
    }
    RunningPack(const RunningPack&) = delete;
    RunningPack& operator=(const RunningPack&) = delete;

    // The sprite of the pack's picture of that name, as every look-up gives it.
    [[nodiscard]] SpriteId Pack(const std::string& picture) { return registry->GetSprite(picture, SpriteId{}); }
    // The built-in sprite of that name (data/textures).
    [[nodiscard]] SpriteId BuiltIn(const std::string& sprite) { return render.assets().Sprite(sprite); }

    LoadFiles* registry = nullptr;

private:
    HeadlessEngine& headless;
    NullPlatformService platform{"/tmp"};
    RenderModule render{headless.scenes(), platform, std::make_unique<NullRenderService>(), "data"};
};

} // namespace facility::test
