#include "game/content/PackPicture.hpp"

#include <string>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/LoadFiles.hpp"

namespace facility {

namespace {

// The pack's picture, or the built-in sprite when no pack runs or the pack has none.
SpriteId Shown(RenderModule& render, std::string_view builtIn, std::string_view packName)
{
    const SpriteId fallback = builtIn.empty() ? SpriteId{} : render.assets().Sprite(builtIn);
    LoadFiles* content = LoadFiles::instance.Get();
    if (content == nullptr || content->original || packName.empty()) {
        return fallback;
    }
    return content->GetSprite(packName, fallback);
}

} // namespace

void ShowPackPicture(ui::Image& image, std::string_view builtIn, std::string_view packName)
{
    image.sprite = std::string(builtIn);
    if (RenderModule* render = image.scenes().services().Find<RenderModule>()) {
        image.SetSprite(Shown(*render, builtIn, packName));
    }
}

// A renderer reads its sprite's name only once, so the sprite is always set as well.
void ShowPackPicture(SpriteRenderer& renderer, std::string_view builtIn, std::string_view packName)
{
    renderer.sprite = std::string(builtIn);
    if (RenderModule* render = renderer.scenes().services().Find<RenderModule>()) {
        renderer.SetSprite(Shown(*render, builtIn, packName));
    }
}

} // namespace facility
