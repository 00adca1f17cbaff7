/*
 * Copies a widget's sprite, colour and switches into its interface element, looking the texture
 * name up again only when it differs from the last one resolved.
 */
#include "engine/services/ui/Image.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/RectTransform.hpp"

namespace facility::ui {

const ComponentType& Image::StaticType()
{
    static const ComponentType type = ComponentType::Define<Image>("Image");
    return type;
}

void Image::VisitFields(FieldVisitor& fields)
{
    fields.Field("sprite", sprite);
    fields.Field("color", color);
    fields.Field("raycastTarget", raycastTarget);
}

void Image::Push(UiSystem& ui, UiElementId target)
{
    Resolve();
    ui.Find(target)->image =
        UiImage{.sprite = shownSprite, .color = color, .enabled = enabled(), .raycastTarget = raycastTarget};
}

void Image::SetSprite(SpriteId picture)
{
    // Marking the current name as resolved keeps Resolve from overwriting the picture, which stays
    // until sprite is given another name.
    shownSprite = picture;
    resolvedName = sprite;
}

SpriteId Image::spriteId()
{
    Resolve();
    return shownSprite;
}

void Image::SetNativeSize()
{
    RenderModule* module = scenes().services().Find<RenderModule>();
    // Without a render module or sprite data the rectangle keeps its size.
    const SpriteData* data = module != nullptr ? module->scene().FindSprite(spriteId()) : nullptr;
    if (data != nullptr) {
        rectTransform().sizeDelta = {data->rect.width, data->rect.height};
    }
}

void Image::Resolve()
{
    if (resolvedName == sprite) {
        return;
    }
    RenderModule* module = scenes().services().Find<RenderModule>();
    if (module == nullptr) {
        // resolvedName is left alone here, so the lookup is tried again at the next call.
        return;
    }
    shownSprite = sprite.empty() ? SpriteId{} : module->assets().Sprite(sprite);
    resolvedName = sprite;
}

} // namespace facility::ui
