/*
 * Keeps one renderer entry in the render scene for a sprite. CreateEntry resolves the named sprite
 * into shown, and SyncToScene copies the component's state over the entry. SetSprite changes only
 * shown, so the picture reaches the scene at the next sync.
 */
#include "engine/services/render/SpriteRenderer.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& SpriteRenderer::StaticType()
{
    static const ComponentType type = ComponentType::Define<SpriteRenderer>("SpriteRenderer");
    return type;
}

void SpriteRenderer::VisitFields(FieldVisitor& fields)
{
    fields.Field("sprite", sprite);
    fields.Field("color", color);
}

void SpriteRenderer::SetSprite(SpriteId picture)
{
    // The entry must exist first: CreateEntry writes the named sprite into shown and would
    // overwrite the picture if it ran afterwards.
    EnsureEntry();
    shown = picture;
}

SpriteId SpriteRenderer::spriteId()
{
    EnsureEntry();
    return shown;
}

bool SpriteRenderer::isVisible() const
{
    RenderModule* module = FindModule();
    return module != nullptr && rendererId && module->scene().IsVisible(rendererId);
}

void SpriteRenderer::CreateEntry(RenderModule& module)
{
    if (!sprite.empty()) {
        shown = module.assets().Sprite(sprite);
    }
    // Starts disabled, so nothing is drawn before SyncToScene has filled in matrix and sprite.
    rendererId = module.scene().CreateRenderer({.enabled = false});
    module.Own(*this, rendererId);
}

void SpriteRenderer::SyncToScene(RenderScene& scene)
{
    RendererState* entry = scene.FindRenderer(rendererId);
    if (entry == nullptr) {
        return;
    }
    entry->enabled = IsDrawn();
    entry->worldMatrix = transform().localToWorldMatrix();
    entry->sprite = shown;
    entry->spriteColor = color;
}

} // namespace facility
