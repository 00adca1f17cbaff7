#include "engine/services/render/MeshRenderer.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& MeshRenderer::StaticType()
{
    static const ComponentType type = ComponentType::Define<MeshRenderer>("MeshRenderer");
    return type;
}

void MeshRenderer::VisitFields(FieldVisitor& fields)
{
    fields.Field("shader", shader);
    fields.Field("color", color);
    fields.Field("mainTexture", mainTexture);
    fields.Field("material", materialName);
}

Material& MeshRenderer::sharedMaterial()
{
    (void)Entry();
    return *Scene().FindMaterial(materials.front());
}

Material& MeshRenderer::material()
{
    RendererState& entry = Entry();
    if (!ownsFirstMaterial) {
        RenderModule& module = *FindModule();
        materials.front() = module.scene().CopyMaterial(materials.front());
        module.Own(*this, materials.front());
        ownsFirstMaterial = true;
        fromFields = false;
        entry.materials = materials;
    }
    return *Scene().FindMaterial(materials.front());
}

const std::vector<MaterialId>& MeshRenderer::sharedMaterials()
{
    if (EnsureEntry()) {
        ResolveFieldMaterial(*FindModule());
    }
    return materials;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialId> ids)
{
    RendererState& entry = Entry();
    if (ids.empty()) {
        ids.push_back(FindModule()->assets().SharedMaterial(shader, color, mainTexture));
    }
    materials = std::move(ids);
    ownsFirstMaterial = false;
    fromFields = false;
    entry.materials = materials;
}

std::string MeshRenderer::MainTextureName(int subMesh)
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

bool MeshRenderer::isVisible() const
{
    RenderModule* module = FindModule();
    return module != nullptr && rendererId && module->scene().IsVisible(rendererId);
}

Bounds MeshRenderer::bounds()
{
    (void)Entry();
    SyncToScene(Scene());
    return Scene().WorldBounds(rendererId);
}

void MeshRenderer::SetVisibilityOverride(VisibilityOverride value)
{
    visibility = value;
    if (EnsureEntry()) {
        Entry().visibilityOverride = value;
    }
}

void MeshRenderer::CreateEntry(RenderModule& module)
{
    rendererId = module.scene().CreateRenderer({.enabled = false});
    syncedPoseStamp = NoPoseSynced;
    module.Own(*this, rendererId);
    ResolveFieldMaterial(module);
}

bool MeshRenderer::FieldMaterialChanged() const
{
    return fromFields && (materials.empty() || materialName != resolvedMaterialName || shader != resolvedShader ||
                          color != resolvedColor || mainTexture != resolvedTexture);
}

void MeshRenderer::ResolveFieldMaterial(RenderModule& module)
{
    if (!FieldMaterialChanged()) {
        return;
    }
    materials = {materialName.empty() ? module.assets().SharedMaterial(shader, color, mainTexture)
                                      : module.assets().NamedMaterial(materialName)};
    resolvedMaterialName = materialName;
    resolvedShader = shader;
    resolvedColor = color;
    resolvedTexture = mainTexture;
    module.scene().FindRenderer(rendererId)->materials = materials;
}

void MeshRenderer::SyncToScene(RenderScene& scene)
{
    RendererState* entry = scene.FindRenderer(rendererId);
    if (entry == nullptr) {
        return;
    }
    entry->enabled = IsDrawn();
    // The world matrix is rebuilt only when this object or a parent moved: most of a level stands still.
    const std::uint64_t poseStamp = transform().chainChangeStamp();
    if (poseStamp != syncedPoseStamp) {
        entry->worldMatrix = transform().localToWorldMatrix();
        syncedPoseStamp = poseStamp;
    }
    entry->visibilityOverride = visibility;
    // Looking the module up costs more than the comparison that tells whether it is needed.
    if (FieldMaterialChanged()) {
        ResolveFieldMaterial(*FindModule());
    }
    MeshFilter* filter = DrawnFilter();
    entry->mesh = filter != nullptr ? filter->sharedMesh() : MeshId{};
}

MeshFilter* MeshRenderer::DrawnFilter()
{
    if (MeshFilter* known = meshFilter.Get()) {
        return known;
    }
    MeshFilter* found = GetComponent<MeshFilter>();
    meshFilter = found;
    return found;
}

RendererState& MeshRenderer::Entry()
{
    if (!EnsureEntry()) {
        throw MissingServiceError("MeshRenderer needs a render module");
    }
    ResolveFieldMaterial(*FindModule());
    return *Scene().FindRenderer(rendererId);
}

} // namespace facility
