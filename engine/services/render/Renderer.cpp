/*
 * Gives game code a renderer's materials, bounds and visibility. Calls that need the scene entry
 * go through Entry(), which makes it on first need and lets the subclass refresh the materials
 * before they are read. The component's `materials` list is copied into the entry after each
 * change, so the two must be written together.
 */
#include "engine/services/render/Renderer.hpp"

#include "engine/scene/Services.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

Material& Renderer::sharedMaterial()
{
    (void)Entry();
    return *Scene().FindMaterial(materials.front());
}

Material& Renderer::material()
{
    RendererState& entry = Entry();
    if (!ownsFirstMaterial) {
        RenderModule& module = *FindModule();
        materials.front() = module.scene().CopyMaterial(materials.front());
        module.Own(*this, materials.front());
        ownsFirstMaterial = true;
        MaterialsTakenOver();
        entry.materials = materials;
    }
    return *Scene().FindMaterial(materials.front());
}

const std::vector<MaterialId>& Renderer::sharedMaterials()
{
    if (EnsureEntry()) {
        RefreshMaterials(*FindModule());
    }
    return materials;
}

void Renderer::SetSharedMaterials(std::vector<MaterialId> ids)
{
    RendererState& entry = Entry();
    if (ids.empty()) {
        ids.push_back(DefaultMaterial(*FindModule()));
    }
    materials = std::move(ids);
    // The new first material counts as shared, so the next material() call copies it instead of
    // changing it for its other users.
    ownsFirstMaterial = false;
    MaterialsTakenOver();
    entry.materials = materials;
}

std::string Renderer::MainTextureName(int subMesh)
{
    const std::vector<MaterialId>& ids = sharedMaterials();
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= ids.size()) {
        return {};
    }
    const Material* drawnWith = Scene().FindMaterial(ids[static_cast<std::size_t>(subMesh)]);
    if (drawnWith == nullptr) {
        return {};
    }
    const Image* texture = Scene().FindTexture(drawnWith->mainTexture.texture);
    return texture != nullptr ? texture->name : std::string();
}

bool Renderer::isVisible() const
{
    RenderModule* module = FindModule();
    return module != nullptr && rendererId && module->scene().IsVisible(rendererId);
}

Bounds Renderer::bounds()
{
    (void)Entry();
    // WorldBounds reads the scene entry, not this component, so pending changes are pushed there
    // first.
    SyncToScene(Scene());
    return Scene().WorldBounds(rendererId);
}

void Renderer::SetVisibilityOverride(VisibilityOverride value)
{
    // Kept here as well, so that an entry made later can still receive it.
    visibility = value;
    if (EnsureEntry()) {
        Entry().visibilityOverride = value;
    }
}

RendererState& Renderer::Entry()
{
    if (!EnsureEntry()) {
        throw MissingServiceError(TypeName() + " needs a render module");
    }
    RefreshMaterials(*FindModule());
    return *Scene().FindRenderer(rendererId);
}

} // namespace facility
